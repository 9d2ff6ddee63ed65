<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>CommandLine</name>
    <message>
        <source>%1 is no http or https address of a CalDAV collection.</source>
        <translation>%1 n’est pas une adresse http ou https d’une collection CalDAV.</translation>
    </message>
    <message>
        <source>Give the user name after the address: --sync-setup URL USER.</source>
        <translation>Indiquez le nom d’utilisateur après l’adresse : --sync-setup URL UTILISATEUR.</translation>
    </message>
    <message>
        <source>Password for %1 at %2: </source>
        <translation>Mot de passe de %1 sur %2 : </translation>
    </message>
    <message>
        <source>No password was given; nothing was changed.</source>
        <translation>Aucun mot de passe n’a été donné ; rien n’a été modifié.</translation>
    </message>
    <message>
        <source>The settings changed meanwhile; nothing was changed. Try again.</source>
        <translation>Les réglages ont changé entre-temps ; rien n’a été modifié. Réessayez.</translation>
    </message>
    <message>
        <source>The settings could not be stored: %1</source>
        <translation>Les réglages n’ont pas pu être enregistrés : %1</translation>
    </message>
    <message>
        <source>Sync with %1 is set up; the password is in the desktop&apos;s secret store.</source>
        <translation>La synchronisation avec %1 est configurée ; le mot de passe est dans le trousseau du bureau.</translation>
    </message>
    <message>
        <source>Sync with %1 is set up, but this desktop has no secret store (%2), so the password was not kept. Give it in the environment variable %3 for --sync.</source>
        <translation>La synchronisation avec %1 est configurée, mais ce bureau n’a pas de trousseau (%2) ; le mot de passe n’a donc pas été conservé. Indiquez-le dans la variable d’environnement %3 pour --sync.</translation>
    </message>
    <message>
        <source>Sync with %1 is set up, but the secret store refused the password: %2</source>
        <translation>La synchronisation avec %1 est configurée, mais le trousseau a refusé le mot de passe : %2</translation>
    </message>
    <message>
        <source>Sync is not set up: run brindlemark --sync-setup URL USER first.</source>
        <translation>La synchronisation n’est pas configurée : lancez d’abord brindlemark --sync-setup URL UTILISATEUR.</translation>
    </message>
    <message>
        <source>The settings could not be read: %1</source>
        <translation>Les réglages n’ont pas pu être lus : %1</translation>
    </message>
    <message>
        <source>The secret store holds no password for %1 (%2); the password is taken from %3.</source>
        <translation>Le trousseau ne contient aucun mot de passe pour %1 (%2) ; le mot de passe est pris dans %3.</translation>
    </message>
    <message>
        <source>there is no secret store</source>
        <translation>il n’y a pas de trousseau</translation>
    </message>
    <message>
        <source>none was kept</source>
        <translation>aucun n’a été conservé</translation>
    </message>
    <message>
        <source>The password for %1 cannot be read from the secret store (%2). Run --sync-setup again, or, on a desktop without a secret store, give it in %3.</source>
        <translation>Le mot de passe de %1 ne peut pas être lu dans le trousseau (%2). Relancez --sync-setup ou, sur un bureau sans trousseau, indiquez-le dans %3.</translation>
    </message>
    <message>
        <source>%1 changes here wait for the next sync.</source>
        <translation>%1 modifications faites ici attendent la prochaine synchronisation.</translation>
    </message>
    <message>
        <source>Synced: %1 sent, %2 received, %3 deleted here, %4 deleted on the server, %5 conflicts.</source>
        <translation>Synchronisé : %1 envoyées, %2 reçues, %3 supprimées ici, %4 supprimées sur le serveur, %5 conflits.</translation>
    </message>
    <message>
        <source>%1: Brindlemark exports and imports iCalendar (.ics) and CSV (.csv) files only.</source>
        <translation>%1 : Brindlemark n’exporte et n’importe que des fichiers iCalendar (.ics) et CSV (.csv).</translation>
    </message>
    <message>
        <source>The tasks could not be read: %1</source>
        <translation>Les tâches n’ont pas pu être lues : %1</translation>
    </message>
    <message>
        <source>%1 could not be written: %2</source>
        <translation>%1 n’a pas pu être écrit : %2</translation>
    </message>
    <message>
        <source>Nothing was imported: the settings cannot be written (%1).</source>
        <translation>Rien n’a été importé : les réglages ne peuvent pas être écrits (%1).</translation>
    </message>
    <message>
        <source>The tasks could not be stored: %1</source>
        <translation>Les tâches n’ont pas pu être enregistrées : %1</translation>
    </message>
    <message>
        <source>Imported %1 and %2.</source>
        <translation>%1 et %2 importées.</translation>
    </message>
    <message>
        <source>%1 task</source>
        <translation>%1 tâche</translation>
    </message>
    <message>
        <source>%1 tasks</source>
        <translation>%1 tâches</translation>
    </message>
    <message>
        <source>%1 category</source>
        <translation>%1 catégorie</translation>
    </message>
    <message>
        <source>%1 categories</source>
        <translation>%1 catégories</translation>
    </message>
    <message>
        <source>%1 task was already there, not added again.</source>
        <translation>%1 tâche était déjà là et n’a pas été ajoutée de nouveau.</translation>
    </message>
    <message>
        <source>%1 tasks were already there, not added again.</source>
        <translation>%1 tâches étaient déjà là et n’ont pas été ajoutées de nouveau.</translation>
    </message>
    <message>
        <source>%1: the window left out what the file&apos;s problems name.</source>
        <translation>%1 : la fenêtre a laissé de côté ce que nomment les problèmes du fichier.</translation>
    </message>
    <message>
        <source>%1 was not imported: the window refused it (its settings cannot be written, changes still wait to be stored, or the import was cancelled).</source>
        <translation>%1 n’a pas été importé : la fenêtre l’a refusé (ses réglages ne peuvent pas être écrits, des modifications attendent encore d’être enregistrées, ou l’importation a été annulée).</translation>
    </message>
    <message>
        <source>%1 was not imported, or not completely: the window could not read it or could not store the tasks.</source>
        <translation>%1 n’a pas été importé, ou pas entièrement : la fenêtre n’a pas pu le lire ou n’a pas pu enregistrer les tâches.</translation>
    </message>
    <message>
        <source>Write every task to FILE, iCalendar (.ics) or CSV (.csv), and end.</source>
        <translation>Écrire toutes les tâches dans FICHIER, iCalendar (.ics) ou CSV (.csv), puis terminer.</translation>
    </message>
    <message>
        <source>FILE</source>
        <translation>FICHIER</translation>
    </message>
    <message>
        <source>Add the tasks of FILE, iCalendar (.ics) or CSV (.csv), and end; a running Brindlemark imports them in its window.</source>
        <translation>Ajouter les tâches de FICHIER, iCalendar (.ics) ou CSV (.csv), puis terminer ; un Brindlemark déjà lancé les importe dans sa fenêtre.</translation>
    </message>
    <message>
        <source>Sync the tasks with the CalDAV collection at URL as the user named after it (--sync-setup URL USER); the password is asked for and kept in the desktop&apos;s secret store.</source>
        <translation>Synchroniser les tâches avec la collection CalDAV à l’adresse URL en tant que l’utilisateur nommé ensuite (--sync-setup URL UTILISATEUR) ; le mot de passe est demandé et conservé dans le trousseau du bureau.</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>Sync the tasks with the collection set up once, and end; a running Brindlemark syncs in its window. Without a secret store the password is taken from BRINDLEMARK_SYNC_PASSWORD.</source>
        <translation>Synchroniser les tâches avec la collection configurée une fois, puis terminer ; un Brindlemark déjà lancé synchronise dans sa fenêtre. Sans trousseau, le mot de passe est pris dans BRINDLEMARK_SYNC_PASSWORD.</translation>
    </message>
    <message>
        <source>A to-do list: tasks in a tree of categories.</source>
        <translation>Une liste de tâches : des tâches dans un arbre de catégories.</translation>
    </message>
    <message>
        <source>Give --export or --import, not both.</source>
        <translation>Indiquez --export ou --import, pas les deux.</translation>
    </message>
    <message>
        <source>Give --sync-setup or --sync on its own.</source>
        <translation>Indiquez --sync-setup ou --sync seul.</translation>
    </message>
    <message>
        <source>Brindlemark is running: set up sync from its window (Sync... in the list&apos;s menu).</source>
        <translation>Brindlemark est lancé : configurez la synchronisation depuis sa fenêtre (Synchroniser… dans le menu de la liste).</translation>
    </message>
    <message>
        <source>Brindlemark is running; it syncs in its window.</source>
        <translation>Brindlemark est lancé ; il synchronise dans sa fenêtre.</translation>
    </message>
    <message>
        <source>%1 could not be read: %2</source>
        <translation>%1 n’a pas pu être lu : %2</translation>
    </message>
    <message>
        <source>Brindlemark is running; it imports %1 in its window.</source>
        <translation>Brindlemark est lancé ; il importe %1 dans sa fenêtre.</translation>
    </message>
    <message>
        <source>Sync with %1 was not set up; nothing was changed. %2</source>
        <translation>La synchronisation avec %1 n’a pas été configurée ; rien n’a été modifié. %2</translation>
    </message>
</context>
<context>
    <name>DueReminders</name>
    <message>
        <source>Due today: %1</source>
        <translation>À faire aujourd’hui : %1</translation>
    </message>
    <message>
        <source>Overdue: %1</source>
        <translation>En retard : %1</translation>
    </message>
    <message>
        <source> (and %1 more)</source>
        <translation> (et %1 de plus)</translation>
    </message>
</context>
<context>
    <name>FindWindow</name>
    <message>
        <source>a deleted category, first task &quot;%1&quot;</source>
        <translation>une catégorie supprimée, première tâche « %1 »</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Faite</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Catégorie</translation>
    </message>
    <message>
        <source>Task</source>
        <translation>Tâche</translation>
    </message>
    <message>
        <source>Due Date</source>
        <translation>Échéance</translation>
    </message>
    <message>
        <source>No task found.</source>
        <translation>Aucune tâche trouvée.</translation>
    </message>
    <message>
        <source>1 task found.</source>
        <translation>1 tâche trouvée.</translation>
    </message>
    <message>
        <source>%1 tasks found; the first %2 are listed.</source>
        <translation>%1 tâches trouvées ; les %2 premières sont listées.</translation>
    </message>
    <message>
        <source>%1 tasks found.</source>
        <translation>%1 tâches trouvées.</translation>
    </message>
    <message>
        <source>No task is due.</source>
        <translation>Aucune tâche n’est à faire.</translation>
    </message>
    <message>
        <source>1 task is due today or overdue.</source>
        <translation>1 tâche est à faire aujourd’hui ou en retard.</translation>
    </message>
    <message>
        <source>%1 tasks are due today or overdue; the first %2 are listed.</source>
        <translation>%1 tâches sont à faire aujourd’hui ou en retard ; les %2 premières sont listées.</translation>
    </message>
    <message>
        <source>%1 tasks are due today or overdue.</source>
        <translation>%1 tâches sont à faire aujourd’hui ou en retard.</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Rechercher</translation>
    </message>
    <message>
        <source>The tasks could not be read, so none can be found.</source>
        <translation>Les tâches n’ont pas pu être lues ; aucune ne peut être trouvée.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restaurer</translation>
    </message>
    <message>
        <source>Text of a task or of its notes</source>
        <translation>Texte d’une tâche ou de ses notes</translation>
    </message>
    <message>
        <source>Tasks found</source>
        <translation>Tâches trouvées</translation>
    </message>
    <message>
        <source>This task is in a deleted category. Restore that category?</source>
        <translation>Cette tâche est dans une catégorie supprimée. Restaurer cette catégorie ?</translation>
    </message>
</context>
<context>
    <name>Form1</name>
    <message>
        <source>Priority</source>
        <translation>Priorité</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Due Date</source>
        <translation>Échéance</translation>
    </message>
    <message>
        <source>Task</source>
        <translation>Tâche</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Faite</translation>
    </message>
    <message>
        <source>Categories:</source>
        <translation>Catégories</translation>
    </message>
    <message>
        <source>Task(s) for [X]:</source>
        <translation>Tâche(s) de [X]</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>Vers le haut</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>Vers le bas</translation>
    </message>
    <message>
        <source>Add Task</source>
        <translation>Ajouter une tâche</translation>
    </message>
    <message>
        <source>Edit Task</source>
        <translation>Modifier la tâche</translation>
    </message>
    <message>
        <source>Delete  Task</source>
        <translation>Supprimer  la tâche</translation>
    </message>
    <message>
        <source>Clear All Tasks</source>
        <translation>Supprimer toutes les tâches</translation>
    </message>
    <message>
        <source>Temporary Scratch Pad:</source>
        <translation>Bloc-notes temporaire</translation>
    </message>
    <message>
        <source>Add To Do Category</source>
        <translation>Ajouter une catégorie</translation>
    </message>
    <message>
        <source>Add To Do Subcategory</source>
        <translation>Ajouter une sous-catégorie</translation>
    </message>
    <message>
        <source>Delete Selected Category (or Sub)</source>
        <translation>Supprimer la (sous-)catégorie choisie</translation>
    </message>
    <message>
        <source>Task(s) for [%1]</source>
        <translation>Tâche(s) de [%1]</translation>
    </message>
    <message>
        <source>The categories could not be read, so none are shown and none will be stored when Brindlemark closes.</source>
        <translation>Les catégories n’ont pas pu être lues ; aucune n’est affichée et aucune ne sera enregistrée à la fermeture de Brindlemark.</translation>
    </message>
    <message>
        <source>Some stored categories could not be read as they were stored:
</source>
        <translation>Certaines catégories enregistrées n’ont pas pu être lues telles qu’elles ont été enregistrées :
</translation>
    </message>
    <message>
        <source>
- and %1 more</source>
        <translation>
- et %1 de plus</translation>
    </message>
    <message>
        <source>

Every category that could be read is shown. </source>
        <translation>

Toutes les catégories lisibles sont affichées. </translation>
    </message>
    <message>
        <source>The stored value is kept, unchanged, in the settings under &quot;%1&quot;.</source>
        <translation>La valeur enregistrée est conservée, inchangée, dans les réglages sous « %1 ».</translation>
    </message>
    <message>
        <source>The stored value is left as it is and is not written over.</source>
        <translation>La valeur enregistrée est laissée telle quelle et n’est pas écrasée.</translation>
    </message>
    <message>
        <source>Ctrl+N</source>
        <translation>Ctrl+N</translation>
    </message>
    <message>
        <source>Enter or F2 on a task</source>
        <translation>Entrée ou F2 sur une tâche</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Suppr</translation>
    </message>
    <message>
        <source>Alt+Up</source>
        <translation>Alt+Haut</translation>
    </message>
    <message>
        <source>Alt+Down</source>
        <translation>Alt+Bas</translation>
    </message>
    <message>
        <source>Ctrl+Shift+N</source>
        <translation>Ctrl+Maj+N</translation>
    </message>
    <message>
        <source>Ctrl+Alt+N</source>
        <translation>Ctrl+Alt+N</translation>
    </message>
    <message>
        <source>Shift+Delete in the categories</source>
        <translation>Maj+Suppr dans les catégories</translation>
    </message>
    <message>
        <source>Categories</source>
        <translation>Catégories</translation>
    </message>
    <message>
        <source>The categories and subcategories of your tasks</source>
        <translation>Les catégories et sous-catégories de vos tâches</translation>
    </message>
    <message>
        <source>Tasks of the selected category</source>
        <translation>Tâches de la catégorie choisie</translation>
    </message>
    <message>
        <source>Each task with its priority, type, due date, notes and whether it is done</source>
        <translation>Chaque tâche avec sa priorité, son type, son échéance, ses notes et si elle est faite</translation>
    </message>
    <message>
        <source>Temporary Scratch Pad</source>
        <translation>Bloc-notes temporaire</translation>
    </message>
    <message>
        <source>The notes of the task clicked last; nothing here is stored</source>
        <translation>Les notes de la dernière tâche cliquée ; rien ici n’est enregistré</translation>
    </message>
    <message>
        <source>Enter Category Name:</source>
        <translation>Nom de la catégorie :</translation>
    </message>
    <message>
        <source>Enter Subcategory Name:</source>
        <translation>Nom de la sous-catégorie :</translation>
    </message>
    <message>
        <source>The name &quot;%1&quot; cannot be used: a category name must not contain &quot;;&quot; or &quot;^&quot;.</source>
        <translation>Le nom « %1 » ne peut pas être utilisé : un nom de catégorie ne doit contenir ni « ; » ni « ^ ».</translation>
    </message>
    <message>
        <source>There is no backup of your tasks yet.</source>
        <translation>Il n’y a pas encore de sauvegarde de vos tâches.</translation>
    </message>
    <message>
        <source>The newest backup of your tasks is %1.</source>
        <translation>La sauvegarde la plus récente de vos tâches est %1.</translation>
    </message>
    <message>
        <source>Brindlemark cannot store anything in %1: %2.

Your tasks are shown, but nothing can be changed until the settings can be written again.

%3</source>
        <translation>Brindlemark ne peut rien enregistrer dans %1 : %2.

Vos tâches sont affichées, mais rien ne peut être modifié tant que les réglages ne peuvent pas être écrits.

%3</translation>
    </message>
    <message>
        <source>Brindlemark is read-only: %1 cannot be written, so this change would not be kept.</source>
        <translation>Brindlemark est en lecture seule : %1 ne peut pas être écrit, cette modification ne serait donc pas conservée.</translation>
    </message>
    <message>
        <source> (read-only)</source>
        <translation> (lecture seule)</translation>
    </message>
    <message>
        <source> (changes not yet stored)</source>
        <translation> (modifications pas encore enregistrées)</translation>
    </message>
    <message>
        <source>The stored tasks of this category hold bytes that are not text; they are shown as well as they can be.

%1</source>
        <translation>Les tâches enregistrées de cette catégorie contiennent des octets qui ne sont pas du texte ; elles sont affichées au mieux.

%1</translation>
    </message>
    <message>
        <source>No copy of the stored value could be kept.</source>
        <translation>Aucune copie de la valeur enregistrée n’a pu être conservée.</translation>
    </message>
    <message>
        <source>The categories were</source>
        <translation>Les catégories ont été</translation>
    </message>
    <message>
        <source>The tasks of this category were</source>
        <translation>Les tâches de cette catégorie ont été</translation>
    </message>
    <message>
        <source>Not stored, because another program changed the same list:
</source>
        <translation>Non enregistré, car un autre programme a modifié la même liste :
</translation>
    </message>
    <message>
        <source>%1 changed by another program while Brindlemark showed them. They are shown as they are stored now, and nothing was overwritten.%2</source>
        <translation>%1 modifiées par un autre programme pendant que Brindlemark les affichait. Elles sont affichées telles qu’elles sont enregistrées maintenant, et rien n’a été écrasé.%2</translation>
    </message>
    <message>
        <source>Your change could not be stored yet: %1

It is kept, and Brindlemark keeps trying; the title says &quot;changes not yet stored&quot; until it is stored.</source>
        <translation>Votre modification n’a pas encore pu être enregistrée : %1

Elle est conservée et Brindlemark continue d’essayer ; le titre indique « modifications pas encore enregistrées » jusqu’à ce qu’elle le soit.</translation>
    </message>
    <message>
        <source>%1 change(s) could not be stored yet: %2

If you quit now, they are lost. Wait, and Brindlemark keeps trying.</source>
        <translation>%1 modification(s) n’ont pas encore pu être enregistrées : %2

Si vous quittez maintenant, elles sont perdues. Attendez, et Brindlemark continue d’essayer.</translation>
    </message>
    <message>
        <source>Wait</source>
        <translation>Attendre</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>This category already holds %1 tasks, the most one category can hold.

Delete tasks or add the new one to another category.</source>
        <translation>Cette catégorie contient déjà %1 tâches, le maximum pour une catégorie.

Supprimez des tâches ou ajoutez la nouvelle à une autre catégorie.</translation>
    </message>
    <message>
        <source>Delete Task</source>
        <translation>Supprimer la tâche</translation>
    </message>
    <message>
        <source>iCalendar or CSV (*.ics *.csv)</source>
        <translation>iCalendar ou CSV (*.ics *.csv)</translation>
    </message>
    <message>
        <source>Restored category</source>
        <translation>Catégorie restaurée</translation>
    </message>
    <message>
        <source>Restore Category</source>
        <translation>Restaurer la catégorie</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exporter</translation>
    </message>
    <message>
        <source>Choose a file name ending in .ics (iCalendar) or .csv.</source>
        <translation>Choisissez un nom de fichier se terminant par .ics (iCalendar) ou .csv.</translation>
    </message>
    <message>
        <source>%1 could not be written: %2</source>
        <translation>%1 n’a pas pu être écrit : %2</translation>
    </message>
    <message>
        <source>The tasks could not be read for the export.</source>
        <translation>Les tâches n’ont pas pu être lues pour l’export.</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importer</translation>
    </message>
    <message>
        <source>Changes are still waiting for the settings store; import the file once they are stored.</source>
        <translation>Des modifications attendent encore le stockage des réglages ; importez le fichier une fois qu’elles sont enregistrées.</translation>
    </message>
    <message>
        <source>%1 could not be read: %2</source>
        <translation>%1 n’a pas pu être lu : %2</translation>
    </message>
    <message>
        <source>%1 was not imported: %2</source>
        <translation>%1 n’a pas été importé : %2</translation>
    </message>
    <message>
        <source>%1 has problems; what they name is left out:

%2

Import the other %3 tasks?</source>
        <translation>%1 comporte des problèmes ; ce qu’ils désignent est laissé de côté :

%2

Importer les %3 autres tâches ?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Imported %1 tasks and %2 categories.</source>
        <translation>%1 tâches et %2 catégories importées.</translation>
    </message>
    <message>
        <source>The file could not be imported; nothing of it was stored.</source>
        <translation>Le fichier n’a pas pu être importé ; rien n’en a été enregistré.</translation>
    </message>
    <message>
        <source>%1 tasks of the file were already there and were not added again.</source>
        <translation>%1 tâches du fichier existaient déjà et n’ont pas été ajoutées une seconde fois.</translation>
    </message>
    <message>
        <source>Adds a task to the selected category</source>
        <translation>Ajoute une tâche à la catégorie choisie</translation>
    </message>
    <message>
        <source>Edits the selected task</source>
        <translation>Modifie la tâche choisie</translation>
    </message>
    <message>
        <source>Deletes the selected task</source>
        <translation>Supprime la tâche choisie</translation>
    </message>
    <message>
        <source>Moves the selected task up</source>
        <translation>Monte la tâche choisie</translation>
    </message>
    <message>
        <source>Moves the selected task down</source>
        <translation>Descend la tâche choisie</translation>
    </message>
    <message>
        <source>Deletes every task of the selected category</source>
        <translation>Supprime toutes les tâches de la catégorie choisie</translation>
    </message>
    <message>
        <source>Adds a category</source>
        <translation>Ajoute une catégorie</translation>
    </message>
    <message>
        <source>Adds a subcategory below the selected category</source>
        <translation>Ajoute une sous-catégorie sous la catégorie choisie</translation>
    </message>
    <message>
        <source>Deletes the selected category with its subcategories</source>
        <translation>Supprime la catégorie choisie avec ses sous-catégories</translation>
    </message>
    <message>
        <source>Brindlemark cannot read %1: %2

No category or task can be shown, and nothing is changed.</source>
        <translation>Brindlemark ne peut pas lire %1 : %2

Aucune catégorie ni tâche ne peut être affichée, et rien n’est modifié.</translation>
    </message>
    <message>
        <source>The category could not be restored.</source>
        <translation>La catégorie n’a pas pu être restaurée.</translation>
    </message>
    <message>
        <source>&amp;Day/month</source>
        <translation>&amp;Jour/mois</translation>
    </message>
    <message>
        <source>&amp;Month/day</source>
        <translation>&amp;Mois/jour</translation>
    </message>
    <message>
        <source>Your due dates were stored without their date format, and some of them can be read two ways: &quot;%1&quot; is %2 with the day first, or %3 with the month first.

Which comes first in your due dates? Brindlemark keeps your answer and does not ask again.</source>
        <translation>Vos dates d’échéance ont été enregistrées sans leur format de date, et certaines peuvent se lire de deux façons : « %1 » est le %2 si le jour vient en premier, ou le %3 si le mois vient en premier.

Qu’est-ce qui vient en premier dans vos dates d’échéance ? Brindlemark garde votre réponse et ne vous le demandera plus.</translation>
    </message>
    <message>
        <source>

What you changed is in the scratch pad, so you can make the change again. It stays there until you clear it.</source>
        <translation>

Votre modification est dans le bloc-notes, pour que vous puissiez la refaire. Elle y reste jusqu’à ce que vous l’effaciez.</translation>
    </message>
    <message>
        <source>Move to Category</source>
        <translation>Déplacer vers la catégorie</translation>
    </message>
    <message>
        <source>Sort Tasks</source>
        <translation>Trier les tâches</translation>
    </message>
    <message>
        <source>Task(s) for [%1] (%2 done hidden)</source>
        <translation>Tâche(s) de [%1] (%2 terminée(s) masquée(s))</translation>
    </message>
    <message>
        <source>Clear All Tasks also deletes the %1 done task(s) that are hidden.

Delete every task of this category?</source>
        <translation>« Supprimer toutes les tâches » supprime aussi les %1 tâche(s) terminée(s) masquée(s).

Supprimer toutes les tâches de cette catégorie ?</translation>
    </message>
    <message>
        <source>Delete All</source>
        <translation>Tout supprimer</translation>
    </message>
    <message>
        <source>Repeat</source>
        <translation>Répéter</translation>
    </message>
    <message>
        <source>days</source>
        <translation>jours</translation>
    </message>
    <message>
        <source>weeks</source>
        <translation>semaines</translation>
    </message>
    <message>
        <source>months</source>
        <translation>mois</translation>
    </message>
    <message>
        <source>years</source>
        <translation>ans</translation>
    </message>
    <message>
        <source>Every</source>
        <translation>Tous les</translation>
    </message>
    <message>
        <source>Next due %1</source>
        <translation>Prochaine échéance : %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; already holds %2 tasks, the most one category can hold.</source>
        <translation>« %1 » contient déjà %2 tâches, le maximum pour une catégorie.</translation>
    </message>
    <message>
        <source>Show Brindlemark</source>
        <translation>Afficher Brindlemark</translation>
    </message>
    <message>
        <source>Find...</source>
        <translation>Rechercher…</translation>
    </message>
    <message>
        <source>Sync Now</source>
        <translation>Synchroniser maintenant</translation>
    </message>
    <message>
        <source>About Brindlemark</source>
        <translation>À propos de Brindlemark</translation>
    </message>
    <message>
        <source>Brindlemark %1
A to-do list: tasks in a tree of categories.

Copyright 2026 Tallowick. All rights reserved. Brindlemark may be installed and used; it may not be passed on or changed without the written permission of Tallowick.

Your tasks are kept in:
%2

The README, which tells every command and setting:
%3</source>
        <translation>Brindlemark %1
Une liste de tâches : des tâches dans un arbre de catégories.

Copyright 2026 Tallowick. Tous droits réservés. Brindlemark peut être installé et utilisé ; il ne peut être ni transmis ni modifié sans l’autorisation écrite de Tallowick.

Vos tâches sont conservées dans :
%2

Le fichier README, qui décrit chaque commande et chaque réglage :
%3</translation>
    </message>
    <message>
        <source>Mark Not Done</source>
        <translation>Marquer comme non faite</translation>
    </message>
    <message>
        <source>Mark Done</source>
        <translation>Marquer comme faite</translation>
    </message>
    <message>
        <source>d MMM yyyy</source>
        <comment>the next due day: d day, MMM month, yyyy year</comment>
        <translation>d MMM yyyy</translation>
    </message>
    <message>
        <source>&quot;%1&quot; stays done: its due date &quot;%2&quot; cannot be read as a date, so the next one cannot be worked out. The due date is kept as it is; set it in Edit Task to have the task repeat.</source>
        <translation>« %1 » reste terminée : sa date d’échéance « %2 » ne peut pas être lue comme une date, la suivante ne peut donc pas être calculée. La date d’échéance est conservée telle quelle ; indiquez-la dans « Modifier la tâche » pour que la tâche se répète.</translation>
    </message>
</context>
<context>
    <name>Form2</name>
    <message>
        <source>Task:</source>
        <translation>Titre</translation>
    </message>
    <message>
        <source>Priority:</source>
        <translation>Priorité</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Notes:</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>Add Type</source>
        <translation>Nouv. type</translation>
    </message>
    <message>
        <source>Delete Type</source>
        <translation>Suppr. type</translation>
    </message>
    <message>
        <source>Use Due Date:</source>
        <translation>Avec échéance</translation>
    </message>
    <message>
        <source>This task is Done:</source>
        <translation>Cette tâche est faite</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Aujourd’hui</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Due date status</source>
        <translation>État de l’échéance</translation>
    </message>
    <message>
        <source>What is to be done</source>
        <translation>Ce qu’il faut faire</translation>
    </message>
    <message>
        <source>The day the task is due, when Use Due Date is ticked</source>
        <translation>Le jour d’échéance de la tâche, quand « Avec échéance » est coché</translation>
    </message>
    <message>
        <source>Anything else about the task</source>
        <translation>Tout le reste sur la tâche</translation>
    </message>
    <message>
        <source>The task types could not be read, so the usual ones are offered and changes to them will not be kept.</source>
        <translation>Les types de tâches n’ont pas pu être lus ; les types habituels sont proposés et leurs modifications ne seront pas conservées.</translation>
    </message>
    <message>
        <source>Expired date</source>
        <translation>Date dépassée</translation>
    </message>
    <message>
        <source>Tomorrow</source>
        <translation>Demain</translation>
    </message>
    <message>
        <source>%1 days left</source>
        <translation>encore %1 jours</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a date Brindlemark can read; it is kept as it is</source>
        <translation>« %1 » n’est pas une date que Brindlemark sait lire ; elle est conservée telle quelle</translation>
    </message>
    <message>
        <source>task text</source>
        <translation>texte de la tâche</translation>
    </message>
    <message>
        <source>type</source>
        <translation>type</translation>
    </message>
    <message>
        <source>notes</source>
        <translation>notes</translation>
    </message>
    <message>
        <source>The %1 contains &quot;%2&quot;, which Brindlemark uses to keep stored tasks apart, so this task cannot be saved.

Remove &quot;%2&quot; from the %1 and press OK again.</source>
        <translation>Le champ « %1 » contient « %2 », que Brindlemark utilise pour séparer les tâches enregistrées ; cette tâche ne peut donc pas être enregistrée.

Retirez « %2 » du champ « %1 » et appuyez de nouveau sur OK.</translation>
    </message>
    <message>
        <source>Enter new type: </source>
        <translation>Nouveau type : </translation>
    </message>
    <message>
        <source>Input New Type</source>
        <translation>Saisir un nouveau type</translation>
    </message>
    <message>
        <source>A type cannot contain &quot;;&quot;: &quot;%1&quot; would come back as separate types the next time the editor opens.

Press &quot;Add Type&quot; again and enter the type without &quot;;&quot;.</source>
        <translation>Un type ne peut pas contenir « ; » : « %1 » reviendrait en plusieurs types à la prochaine ouverture.

Appuyez de nouveau sur « Ajouter » et saisissez le type sans « ; ».</translation>
    </message>
    <message>
        <source>The task types could not be stored.</source>
        <translation>Les types de tâches n’ont pas pu être enregistrés.</translation>
    </message>
    <message>
        <source>Add Task</source>
        <translation>Ajouter une tâche</translation>
    </message>
    <message>
        <source>Edit Task</source>
        <translation>Modifier la tâche</translation>
    </message>
    <message>
        <source>Task</source>
        <translation>Tâche</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>Priorité</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Use Due Date</source>
        <translation>Avec échéance</translation>
    </message>
    <message>
        <source>This task is Done</source>
        <translation>Cette tâche est faite</translation>
    </message>
    <message>
        <source>Due date</source>
        <translation>Date d’échéance</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notes</translation>
    </message>
</context>
<context>
    <name>History</name>
    <message>
        <source>Another program changed this since; nothing was undone or redone, so its change is kept.</source>
        <translation>Un autre programme a modifié ceci entre-temps ; rien n’a été annulé ni rétabli, sa modification est conservée.</translation>
    </message>
</context>
<context>
    <name>ImportLines</name>
    <message>
        <source>&quot;%1&quot;: %2.</source>
        <translation>« %1 » : %2.</translation>
    </message>
    <message>
        <source>Line %1: %2.</source>
        <translation>Ligne %1 : %2.</translation>
    </message>
    <message>
        <source>Task %1 of the file: %2.</source>
        <translation>Tâche %1 du fichier : %2.</translation>
    </message>
    <message>
        <source>The calendar: %1.</source>
        <translation>Le calendrier : %1.</translation>
    </message>
</context>
<context>
    <name>ImportProblem</name>
    <message>
        <source>a quoted field is not closed</source>
        <translation>un champ entre guillemets n’est pas fermé</translation>
    </message>
    <message>
        <source>text follows the closing quote of a field</source>
        <translation>du texte suit le guillemet fermant d’un champ</translation>
    </message>
    <message>
        <source>the row has %1 fields, not %2</source>
        <translation>la ligne a %1 champs, et non %2</translation>
    </message>
    <message>
        <source>the row has no task</source>
        <translation>la ligne n’a pas de tâche</translation>
    </message>
    <message>
        <source>the priority &quot;%1&quot; is none of Highest, High, Medium, Low and Lowest</source>
        <translation>la priorité « %1 » n’est aucune de Highest, High, Medium, Low et Lowest</translation>
    </message>
    <message>
        <source>the due date &quot;%1&quot; is neither yyyy-MM-dd nor in the format %2</source>
        <translation>l’échéance « %1 » n’est ni au format yyyy-MM-dd ni au format %2</translation>
    </message>
    <message>
        <source>Done is &quot;%1&quot;, not &quot;Done&quot; or empty</source>
        <translation>Done vaut « %1 », et non « Done » ou vide</translation>
    </message>
    <message>
        <source>it cannot be read</source>
        <translation>elle ne peut pas être lue</translation>
    </message>
    <message>
        <source>a line could not be read (%1)</source>
        <translation>une ligne n’a pas pu être lue (%1)</translation>
    </message>
    <message>
        <source>%1 &quot;%2&quot; cannot be read</source>
        <translation>%1 « %2 » ne peut pas être lu</translation>
    </message>
    <message>
        <source>%1 cannot be read</source>
        <translation>%1 ne peut pas être lu</translation>
    </message>
    <message>
        <source>the DUE date cannot be read</source>
        <translation>la date DUE ne peut pas être lue</translation>
    </message>
    <message>
        <source>PRIORITY %1 is outside 0 to 9 and was read as %2</source>
        <translation>PRIORITY %1 est hors de 0 à 9 et a été lue comme %2</translation>
    </message>
    <message>
        <source>a line is longer than %1 MB</source>
        <translation>une ligne dépasse %1 Mo</translation>
    </message>
    <message>
        <source>the Task is not UTF-8 text</source>
        <translation>la tâche n’est pas du texte UTF-8</translation>
    </message>
    <message>
        <source>the Priority is not UTF-8 text</source>
        <translation>la priorité n’est pas du texte UTF-8</translation>
    </message>
    <message>
        <source>the Type is not UTF-8 text</source>
        <translation>le type n’est pas du texte UTF-8</translation>
    </message>
    <message>
        <source>the Due Date is not UTF-8 text</source>
        <translation>l’échéance n’est pas du texte UTF-8</translation>
    </message>
    <message>
        <source>the Notes is not UTF-8 text</source>
        <translation>les notes ne sont pas du texte UTF-8</translation>
    </message>
    <message>
        <source>the Done is not UTF-8 text</source>
        <translation>le champ Faite n’est pas du texte UTF-8</translation>
    </message>
    <message>
        <source>the Task holds &quot;%1&quot;, which the stored task list uses</source>
        <translation>la tâche contient « %1 », que la liste de tâches enregistrée utilise</translation>
    </message>
    <message>
        <source>the Priority holds &quot;%1&quot;, which the stored task list uses</source>
        <translation>la priorité contient « %1 », que la liste de tâches enregistrée utilise</translation>
    </message>
    <message>
        <source>the Type holds &quot;%1&quot;, which the stored task list uses</source>
        <translation>le type contient « %1 », que la liste de tâches enregistrée utilise</translation>
    </message>
    <message>
        <source>the Due Date holds &quot;%1&quot;, which the stored task list uses</source>
        <translation>l’échéance contient « %1 », que la liste de tâches enregistrée utilise</translation>
    </message>
    <message>
        <source>the Notes holds &quot;%1&quot;, which the stored task list uses</source>
        <translation>les notes contiennent « %1 », que la liste de tâches enregistrée utilise</translation>
    </message>
    <message>
        <source>the Done holds &quot;%1&quot;, which the stored task list uses</source>
        <translation>le champ Faite contient « %1 », que la liste de tâches enregistrée utilise</translation>
    </message>
    <message>
        <source>a category name is not UTF-8 text</source>
        <translation>un nom de catégorie n’est pas du texte UTF-8</translation>
    </message>
    <message>
        <source>a category name is empty</source>
        <translation>un nom de catégorie est vide</translation>
    </message>
    <message>
        <source>the category name &quot;%1&quot; holds &quot;;&quot; or &quot;^&quot;, which the stored tree uses</source>
        <translation>le nom de catégorie « %1 » contient « ; » ou « ^ », que l’arbre enregistré utilise</translation>
    </message>
    <message>
        <source>a field after the sixth is not UTF-8 text</source>
        <translation>un champ après le sixième n’est pas du texte UTF-8</translation>
    </message>
    <message>
        <source>a field after the sixth holds &quot;%1&quot;, which the stored task list uses</source>
        <translation>un champ après le sixième contient « %1 », que la liste de tâches enregistrée utilise</translation>
    </message>
    <message>
        <source>the repeat rule &quot;%1&quot; cannot be kept</source>
        <translation>la règle de répétition « %1 » ne peut pas être conservée</translation>
    </message>
    <message>
        <source>its RRULE %1 is not followed here: %2</source>
        <translation>sa RRULE %1 n’est pas suivie ici : %2</translation>
    </message>
</context>
<context>
    <name>MainActions</name>
    <message>
        <source>Move to Category</source>
        <translation>Déplacer vers la catégorie</translation>
    </message>
    <message>
        <source>Sort Tasks</source>
        <translation>Trier les tâches</translation>
    </message>
    <message>
        <source>Due Date</source>
        <translation>Échéance</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>Priorité</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Texte</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Repeat</source>
        <translation>Répéter</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Jamais</translation>
    </message>
    <message>
        <source>Daily</source>
        <translation>Tous les jours</translation>
    </message>
    <message>
        <source>Weekly</source>
        <translation>Toutes les semaines</translation>
    </message>
    <message>
        <source>Monthly</source>
        <translation>Tous les mois</translation>
    </message>
    <message>
        <source>Yearly</source>
        <translation>Tous les ans</translation>
    </message>
    <message>
        <source>Every...</source>
        <translation>Tous les...</translation>
    </message>
    <message>
        <source>Repeats (set elsewhere)</source>
        <translation>Se répète (réglé ailleurs)</translation>
    </message>
    <message>
        <source>Hide Done Tasks</source>
        <translation>Masquer les tâches terminées</translation>
    </message>
    <message>
        <source>Add Task</source>
        <translation>Ajouter une tâche</translation>
    </message>
    <message>
        <source>Edit Task</source>
        <translation>Modifier la tâche</translation>
    </message>
    <message>
        <source>Delete Task</source>
        <translation>Supprimer la tâche</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>Vers le haut</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>Vers le bas</translation>
    </message>
    <message>
        <source>Clear All Tasks</source>
        <translation>Supprimer toutes les tâches</translation>
    </message>
    <message>
        <source>Add To Do Category</source>
        <translation>Ajouter une catégorie</translation>
    </message>
    <message>
        <source>Add To Do Subcategory</source>
        <translation>Ajouter une sous-catégorie</translation>
    </message>
    <message>
        <source>Delete Selected Category (or Sub)</source>
        <translation>Supprimer la (sous-)catégorie choisie</translation>
    </message>
    <message>
        <source>Find...</source>
        <translation>Rechercher…</translation>
    </message>
    <message>
        <source>Export...</source>
        <translation>Exporter…</translation>
    </message>
    <message>
        <source>Import...</source>
        <translation>Importer…</translation>
    </message>
    <message>
        <source>Sync...</source>
        <translation>Synchroniser…</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Rétablir</translation>
    </message>
    <message>
        <source>Mark Done</source>
        <translation>Marquer comme faite</translation>
    </message>
    <message>
        <source>About Brindlemark</source>
        <translation>À propos de Brindlemark</translation>
    </message>
    <message>
        <source>Mark Not Done</source>
        <translation>Marquer comme non faite</translation>
    </message>
</context>
<context>
    <name>Prompts</name>
    <message>
        <source>Application Error</source>
        <translation>Erreur de l’application</translation>
    </message>
    <message>
        <source>... and %1 more failed statements, not listed here.</source>
        <translation>... et %1 autres instructions en échec, non listées ici.</translation>
    </message>
</context>
<context>
    <name>SingleInstance</name>
    <message>
        <source>Another user&apos;s program has taken %1, the name through which a second start of Brindlemark reaches this window. A second start on these tasks will not open a window or import anything until Brindlemark is closed.</source>
        <translation>Le programme d&apos;un autre utilisateur a pris %1, le nom par lequel un second démarrage de Brindlemark atteint cette fenêtre. Un second démarrage sur ces tâches n&apos;ouvrira pas de fenêtre et n&apos;importera rien tant que Brindlemark n&apos;est pas fermé.</translation>
    </message>
    <message>
        <source>no permission to create it</source>
        <translation>pas l’autorisation de le créer</translation>
    </message>
    <message>
        <source>it could not be created</source>
        <translation>il n’a pas pu être créé</translation>
    </message>
    <message>
        <source>Brindlemark could not lock %1 (%2), so a second start on this store is not held back.</source>
        <translation>Brindlemark n’a pas pu verrouiller %1 (%2) ; un second démarrage sur ces données n’est donc pas retenu.</translation>
    </message>
    <message>
        <source>Brindlemark is already running on %1 (process %2, lock %3), but a program of another user listens under %4, so nothing was handed over; no second window was opened.</source>
        <translation>Brindlemark fonctionne déjà sur %1 (processus %2, verrou %3), mais un programme d’un autre utilisateur écoute sous %4 ; rien n’a donc été transmis et aucune seconde fenêtre n’a été ouverte.</translation>
    </message>
    <message>
        <source>Brindlemark is already running on %1 (process %2, lock %3) but did not answer; no second window was opened.</source>
        <translation>Brindlemark fonctionne déjà sur %1 (processus %2, verrou %3) mais n’a pas répondu ; aucune seconde fenêtre n’a été ouverte.</translation>
    </message>
</context>
<context>
    <name>Splash</name>
    <message>
        <source>Hide this at next startup</source>
        <translation>Ne plus afficher au prochain démarrage</translation>
    </message>
    <message>
        <source>Your choice could not be stored.</source>
        <translation>Votre choix n’a pas pu être enregistré.</translation>
    </message>
</context>
<context>
    <name>SyncDialog</name>
    <message>
        <source>Sync</source>
        <translation>Synchronisation</translation>
    </message>
    <message>
        <source>Brindlemark keeps your tasks in step with a CalDAV collection of tasks, such as a task list of Nextcloud or Radicale. Leave the address empty to stop syncing.</source>
        <translation>Brindlemark tient vos tâches à jour avec une collection de tâches CalDAV, par exemple une liste de tâches de Nextcloud ou de Radicale. Laissez l’adresse vide pour arrêter la synchronisation.</translation>
    </message>
    <message>
        <source>Collection address:</source>
        <translation>Adresse de la collection :</translation>
    </message>
    <message>
        <source>User name:</source>
        <translation>Nom d’utilisateur :</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Mot de passe :</translation>
    </message>
    <message>
        <source>https://cloud.example.com/remote.php/dav/calendars/me/tasks/</source>
        <translation>https://cloud.example.com/remote.php/dav/calendars/me/tasks/</translation>
    </message>
    <message>
        <source>Checking %1 …</source>
        <translation>Vérification de %1 …</translation>
    </message>
</context>
<context>
    <name>TaskListModel</name>
    <message>
        <source>Highest</source>
        <translation>Très haute</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Haute</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Moyenne</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Basse</translation>
    </message>
    <message>
        <source>Lowest</source>
        <translation>Très basse</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Faite</translation>
    </message>
</context>
<context>
    <name>WindowSync</name>
    <message>
        <source>This desktop has no secret store, so Brindlemark cannot keep the password; it asks for it at each start.</source>
        <translation>Ce bureau n’a pas de trousseau de secrets : Brindlemark ne peut pas conserver le mot de passe et le demande à chaque démarrage.</translation>
    </message>
    <message>
        <source>The password for sync is not in the secret store.</source>
        <translation>Le mot de passe de synchronisation n’est pas dans le trousseau de secrets.</translation>
    </message>
    <message>
        <source>The secret store did not give the password for sync: %1</source>
        <translation>Le trousseau de secrets n’a pas fourni le mot de passe de synchronisation : %1</translation>
    </message>
    <message>
        <source>The sync settings were changed by another program meanwhile; nothing was changed.</source>
        <translation>Les réglages de synchronisation ont été modifiés entre-temps par un autre programme ; rien n’a été modifié.</translation>
    </message>
    <message>
        <source>The sync settings could not be stored.</source>
        <translation>Les réglages de synchronisation n’ont pas pu être enregistrés.</translation>
    </message>
    <message>
        <source>The secret store did not keep the password: %1

Brindlemark asks for it at the next start.</source>
        <translation>Le trousseau de secrets n’a pas conservé le mot de passe : %1

Brindlemark le demandera au prochain démarrage.</translation>
    </message>
    <message>
        <source>Sync:

%1</source>
        <translation>Synchronisation :

%1</translation>
    </message>
    <message>
        <source>Sync did not finish: %1</source>
        <translation>La synchronisation n’a pas abouti : %1</translation>
    </message>
    <message>
        <source>%1 — synced %2</source>
        <translation>%1 — synchronisé à %2</translation>
    </message>
    <message>
        <source>1 change waiting</source>
        <translation>1 modification en attente</translation>
    </message>
    <message>
        <source>%1 changes waiting</source>
        <translation>%1 modifications en attente</translation>
    </message>
    <message>
        <source>%1 — offline, %2</source>
        <translation>%1 — hors ligne, %2</translation>
    </message>
    <message>
        <source>%1 — password refused, %2</source>
        <translation>%1 — mot de passe refusé, %2</translation>
    </message>
    <message>
        <source>%1 — not synced, %2</source>
        <translation>%1 — non synchronisé, %2</translation>
    </message>
</context>
<context>
    <name>brindlemark::SyncEngine</name>
    <message>
        <source>The tasks could not be read: %1</source>
        <translation>Les tâches n’ont pas pu être lues : %1</translation>
    </message>
    <message>
        <source>the collection</source>
        <translation>la collection</translation>
    </message>
    <message>
        <source>The server&apos;s description of %1 could not be read.</source>
        <translation>La description de %1 par le serveur n’a pas pu être lue.</translation>
    </message>
    <message>
        <source>%1 is no calendar collection: give the address of a task list.</source>
        <translation>%1 n’est pas une collection de calendrier : indiquez l’adresse d’une liste de tâches.</translation>
    </message>
    <message>
        <source>%1 holds events only, no tasks: give the address of a task list.</source>
        <translation>%1 ne contient que des événements, aucune tâche : indiquez l’adresse d’une liste de tâches.</translation>
    </message>
    <message>
        <source>The server&apos;s list of changes could not be read.</source>
        <translation>La liste des modifications du serveur n’a pas pu être lue.</translation>
    </message>
    <message>
        <source>the list of changes</source>
        <translation>la liste des modifications</translation>
    </message>
    <message>
        <source>the list of tasks</source>
        <translation>la liste des tâches</translation>
    </message>
    <message>
        <source>The server&apos;s list of tasks could not be read.</source>
        <translation>La liste des tâches du serveur n’a pas pu être lue.</translation>
    </message>
    <message>
        <source>the changed tasks</source>
        <translation>les tâches modifiées</translation>
    </message>
    <message>
        <source>The server&apos;s changed tasks could not be read.</source>
        <translation>Les tâches modifiées du serveur n’ont pas pu être lues.</translation>
    </message>
    <message>
        <source>The categories cannot all be read (%1); nothing is synced until they can, so that no task is taken for deleted.</source>
        <translation>Toutes les catégories ne peuvent pas être lues (%1) ; rien n’est synchronisé d’ici là, afin qu’aucune tâche ne soit prise pour supprimée.</translation>
    </message>
    <message>
        <source>The tasks could not be stored: %1</source>
        <translation>Les tâches n’ont pas pu être enregistrées : %1</translation>
    </message>
    <message>
        <source>The tasks kept changing while they were synced; the next sync tries again.</source>
        <translation>Les tâches changeaient sans cesse pendant la synchronisation ; la prochaine synchronisation réessaiera.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; on the server: %2.</source>
        <translation>« %1 » sur le serveur : %2.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; came with text that cannot be stored as it is; a %2 stands in for it.</source>
        <translation>« %1 » contenait du texte qui ne peut pas être enregistré tel quel ; un %2 le remplace.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; on the server was left out: %2.</source>
        <translation>« %1 » sur le serveur a été laissé de côté : %2.</translation>
    </message>
    <message>
        <source>%1 on the server was left out: %2.</source>
        <translation>%1 sur le serveur a été laissé de côté : %2.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is on the server twice; %2 was left out.</source>
        <translation>« %1 » figure deux fois sur le serveur ; %2 a été laissé de côté.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was left on the server: its category holds as many tasks as it can.</source>
        <translation>« %1 » est resté sur le serveur : sa catégorie contient déjà autant de tâches que possible.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was changed here and on the server; both versions are kept, the server&apos;s marked %2.</source>
        <translation>« %1 » a été modifié ici et sur le serveur ; les deux versions sont conservées, celle du serveur marquée %2.</translation>
    </message>
    <message>
        <source>The server refused &quot;%1&quot; (409): %2</source>
        <translation>Le serveur a refusé « %1 » (409) : %2</translation>
    </message>
    <message>
        <source>The server refused a task (%1): %2</source>
        <translation>Le serveur a refusé une tâche (%1) : %2</translation>
    </message>
    <message>
        <source>a task</source>
        <translation>une tâche</translation>
    </message>
    <message>
        <source>The server refused to delete a task (%1): %2</source>
        <translation>Le serveur a refusé de supprimer une tâche (%1) : %2</translation>
    </message>
    <message>
        <source>a deletion</source>
        <translation>une suppression</translation>
    </message>
    <message>
        <source>Another sync of these tasks ran at the same time; the next sync finishes this one.</source>
        <translation>Une autre synchronisation de ces tâches tournait en même temps ; la prochaine synchronisation achèvera celle-ci.</translation>
    </message>
    <message>
        <source>The sync state could not be stored: %1</source>
        <translation>L’état de synchronisation n’a pas pu être enregistré : %1</translation>
    </message>
    <message>
        <source>Some tasks kept changing on the server while they were synced; the next sync takes them.</source>
        <translation>Certaines tâches changeaient sans cesse sur le serveur pendant la synchronisation ; la prochaine synchronisation les reprendra.</translation>
    </message>
    <message>
        <source>%1 sent the sync on to %2, another server; it was not followed there. If the tasks have moved, set up sync with the new address.</source>
        <translation>%1 a renvoyé la synchronisation vers %2, un autre serveur ; elle n’y a pas été suivie. Si les tâches ont été déplacées, configurez la synchronisation avec la nouvelle adresse.</translation>
    </message>
    <message>
        <source>%1 answered the request for %2 with more than %3 MB; the answer was not read.</source>
        <translation>%1 a répondu à la demande de %2 par plus de %3 Mo ; la réponse n’a pas été lue.</translation>
    </message>
    <message>
        <source>The certificate of %1 was refused: %2</source>
        <translation>Le certificat de %1 a été refusé : %2</translation>
    </message>
    <message>
        <source>%1 did not answer in time.</source>
        <translation>%1 n’a pas répondu à temps.</translation>
    </message>
    <message>
        <source>%1 cannot be reached: %2</source>
        <translation>%1 est injoignable : %2</translation>
    </message>
    <message>
        <source>%1 refused the user name or password.</source>
        <translation>%1 a refusé le nom d’utilisateur ou le mot de passe.</translation>
    </message>
    <message>
        <source>%1 refused access to %2 (403).</source>
        <translation>%1 a refusé l’accès à %2 (403).</translation>
    </message>
    <message>
        <source>There is no collection at %1 (404).</source>
        <translation>Il n’y a pas de collection à %1 (404).</translation>
    </message>
    <message>
        <source>%1 has no room left for the tasks (507).</source>
        <translation>%1 n’a plus de place pour les tâches (507).</translation>
    </message>
    <message>
        <source>%1 answered %2 to the request for %3.</source>
        <translation>%1 a répondu %2 à la demande de %3.</translation>
    </message>
    <message>
        <source>the tasks to change</source>
        <translation>les tâches à modifier</translation>
    </message>
    <message>
        <source>The server&apos;s tasks to change could not be read.</source>
        <translation>Les tâches à modifier n’ont pas pu être lues sur le serveur.</translation>
    </message>
    <message>
        <source>The collection no longer holds any of the %1 tasks synced before; the tasks here are sent to it again rather than deleted.</source>
        <translation>La collection ne contient plus aucune des %1 tâches synchronisées auparavant ; les tâches d’ici y sont renvoyées au lieu d’être supprimées.</translation>
    </message>
    <message>
        <source>%1 tasks in all were left on the server: their categories hold as many tasks as they can.</source>
        <translation>%1 tâches en tout sont restées sur le serveur : leurs catégories contiennent déjà autant de tâches que possible.</translation>
    </message>
</context>
</TS>
