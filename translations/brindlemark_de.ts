<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>CommandLine</name>
    <message>
        <source>%1 is no http or https address of a CalDAV collection.</source>
        <translation>%1 ist keine http- oder https-Adresse einer CalDAV-Sammlung.</translation>
    </message>
    <message>
        <source>Give the user name after the address: --sync-setup URL USER.</source>
        <translation>Geben Sie den Benutzernamen nach der Adresse an: --sync-setup URL BENUTZER.</translation>
    </message>
    <message>
        <source>Password for %1 at %2: </source>
        <translation>Passwort für %1 bei %2: </translation>
    </message>
    <message>
        <source>No password was given; nothing was changed.</source>
        <translation>Es wurde kein Passwort angegeben; nichts wurde geändert.</translation>
    </message>
    <message>
        <source>The settings changed meanwhile; nothing was changed. Try again.</source>
        <translation>Die Einstellungen wurden inzwischen geändert; nichts wurde geändert. Versuchen Sie es noch einmal.</translation>
    </message>
    <message>
        <source>The settings could not be stored: %1</source>
        <translation>Die Einstellungen konnten nicht gespeichert werden: %1</translation>
    </message>
    <message>
        <source>Sync with %1 is set up; the password is in the desktop&apos;s secret store.</source>
        <translation>Die Synchronisierung mit %1 ist eingerichtet; das Passwort liegt im Schlüsselbund des Desktops.</translation>
    </message>
    <message>
        <source>Sync with %1 is set up, but this desktop has no secret store (%2), so the password was not kept. Give it in the environment variable %3 for --sync.</source>
        <translation>Die Synchronisierung mit %1 ist eingerichtet, aber dieser Desktop hat keinen Schlüsselbund (%2), daher wurde das Passwort nicht aufbewahrt. Geben Sie es für --sync in der Umgebungsvariablen %3 an.</translation>
    </message>
    <message>
        <source>Sync with %1 is set up, but the secret store refused the password: %2</source>
        <translation>Die Synchronisierung mit %1 ist eingerichtet, aber der Schlüsselbund hat das Passwort abgelehnt: %2</translation>
    </message>
    <message>
        <source>Sync is not set up: run brindlemark --sync-setup URL USER first.</source>
        <translation>Die Synchronisierung ist nicht eingerichtet: Führen Sie zuerst brindlemark --sync-setup URL BENUTZER aus.</translation>
    </message>
    <message>
        <source>The settings could not be read: %1</source>
        <translation>Die Einstellungen konnten nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>The secret store holds no password for %1 (%2); the password is taken from %3.</source>
        <translation>Der Schlüsselbund enthält kein Passwort für %1 (%2); das Passwort wird aus %3 genommen.</translation>
    </message>
    <message>
        <source>there is no secret store</source>
        <translation>es gibt keinen Schlüsselbund</translation>
    </message>
    <message>
        <source>none was kept</source>
        <translation>es wurde keines aufbewahrt</translation>
    </message>
    <message>
        <source>The password for %1 cannot be read from the secret store (%2). Run --sync-setup again, or, on a desktop without a secret store, give it in %3.</source>
        <translation>Das Passwort für %1 kann nicht aus dem Schlüsselbund gelesen werden (%2). Führen Sie --sync-setup erneut aus oder geben Sie es auf einem Desktop ohne Schlüsselbund in %3 an.</translation>
    </message>
    <message>
        <source>%1 changes here wait for the next sync.</source>
        <translation>%1 Änderungen hier warten auf die nächste Synchronisierung.</translation>
    </message>
    <message>
        <source>Synced: %1 sent, %2 received, %3 deleted here, %4 deleted on the server, %5 conflicts.</source>
        <translation>Synchronisiert: %1 gesendet, %2 empfangen, %3 hier gelöscht, %4 auf dem Server gelöscht, %5 Konflikte.</translation>
    </message>
    <message>
        <source>%1: Brindlemark exports and imports iCalendar (.ics) and CSV (.csv) files only.</source>
        <translation>%1: Brindlemark exportiert und importiert nur iCalendar- (.ics) und CSV-Dateien (.csv).</translation>
    </message>
    <message>
        <source>The tasks could not be read: %1</source>
        <translation>Die Aufgaben konnten nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>%1 could not be written: %2</source>
        <translation>%1 konnte nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Nothing was imported: the settings cannot be written (%1).</source>
        <translation>Es wurde nichts importiert: Die Einstellungen können nicht geschrieben werden (%1).</translation>
    </message>
    <message>
        <source>The tasks could not be stored: %1</source>
        <translation>Die Aufgaben konnten nicht gespeichert werden: %1</translation>
    </message>
    <message>
        <source>Imported %1 and %2.</source>
        <translation>%1 und %2 importiert.</translation>
    </message>
    <message>
        <source>%1 task</source>
        <translation>%1 Aufgabe</translation>
    </message>
    <message>
        <source>%1 tasks</source>
        <translation>%1 Aufgaben</translation>
    </message>
    <message>
        <source>%1 category</source>
        <translation>%1 Kategorie</translation>
    </message>
    <message>
        <source>%1 categories</source>
        <translation>%1 Kategorien</translation>
    </message>
    <message>
        <source>%1 task was already there, not added again.</source>
        <translation>%1 Aufgabe war schon vorhanden und wurde nicht erneut hinzugefügt.</translation>
    </message>
    <message>
        <source>%1 tasks were already there, not added again.</source>
        <translation>%1 Aufgaben waren schon vorhanden und wurden nicht erneut hinzugefügt.</translation>
    </message>
    <message>
        <source>%1: the window left out what the file&apos;s problems name.</source>
        <translation>%1: Das Fenster hat ausgelassen, was die Probleme der Datei nennen.</translation>
    </message>
    <message>
        <source>%1 was not imported: the window refused it (its settings cannot be written, changes still wait to be stored, or the import was cancelled).</source>
        <translation>%1 wurde nicht importiert: Das Fenster hat es abgelehnt (seine Einstellungen können nicht geschrieben werden, Änderungen warten noch auf das Speichern, oder der Import wurde abgebrochen).</translation>
    </message>
    <message>
        <source>%1 was not imported, or not completely: the window could not read it or could not store the tasks.</source>
        <translation>%1 wurde nicht oder nicht vollständig importiert: Das Fenster konnte die Datei nicht lesen oder die Aufgaben nicht speichern.</translation>
    </message>
    <message>
        <source>Write every task to FILE, iCalendar (.ics) or CSV (.csv), and end.</source>
        <translation>Jede Aufgabe in DATEI schreiben, iCalendar (.ics) oder CSV (.csv), und beenden.</translation>
    </message>
    <message>
        <source>FILE</source>
        <translation>DATEI</translation>
    </message>
    <message>
        <source>Add the tasks of FILE, iCalendar (.ics) or CSV (.csv), and end; a running Brindlemark imports them in its window.</source>
        <translation>Die Aufgaben aus DATEI hinzufügen, iCalendar (.ics) oder CSV (.csv), und beenden; ein laufendes Brindlemark importiert sie in seinem Fenster.</translation>
    </message>
    <message>
        <source>Sync the tasks with the CalDAV collection at URL as the user named after it (--sync-setup URL USER); the password is asked for and kept in the desktop&apos;s secret store.</source>
        <translation>Die Aufgaben mit der CalDAV-Sammlung unter URL als der danach genannte Benutzer synchronisieren (--sync-setup URL BENUTZER); das Passwort wird abgefragt und im Schlüsselbund des Desktops aufbewahrt.</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>Sync the tasks with the collection set up once, and end; a running Brindlemark syncs in its window. Without a secret store the password is taken from BRINDLEMARK_SYNC_PASSWORD.</source>
        <translation>Die Aufgaben mit der einmal eingerichteten Sammlung synchronisieren und beenden; ein laufendes Brindlemark synchronisiert in seinem Fenster. Ohne Schlüsselbund wird das Passwort aus BRINDLEMARK_SYNC_PASSWORD genommen.</translation>
    </message>
    <message>
        <source>A to-do list: tasks in a tree of categories.</source>
        <translation>Eine Aufgabenliste: Aufgaben in einem Baum von Kategorien.</translation>
    </message>
    <message>
        <source>Give --export or --import, not both.</source>
        <translation>Geben Sie --export oder --import an, nicht beides.</translation>
    </message>
    <message>
        <source>Give --sync-setup or --sync on its own.</source>
        <translation>Geben Sie --sync-setup oder --sync allein an.</translation>
    </message>
    <message>
        <source>Brindlemark is running: set up sync from its window (Sync... in the list&apos;s menu).</source>
        <translation>Brindlemark läuft: Richten Sie die Synchronisierung in seinem Fenster ein (Synchronisieren … im Menü der Liste).</translation>
    </message>
    <message>
        <source>Brindlemark is running; it syncs in its window.</source>
        <translation>Brindlemark läuft; es synchronisiert in seinem Fenster.</translation>
    </message>
    <message>
        <source>%1 could not be read: %2</source>
        <translation>%1 konnte nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>Brindlemark is running; it imports %1 in its window.</source>
        <translation>Brindlemark läuft; es importiert %1 in seinem Fenster.</translation>
    </message>
    <message>
        <source>Sync with %1 was not set up; nothing was changed. %2</source>
        <translation>Die Synchronisierung mit %1 wurde nicht eingerichtet; nichts wurde geändert. %2</translation>
    </message>
</context>
<context>
    <name>DueReminders</name>
    <message>
        <source>Due today: %1</source>
        <translation>Heute fällig: %1</translation>
    </message>
    <message>
        <source>Overdue: %1</source>
        <translation>Überfällig: %1</translation>
    </message>
    <message>
        <source> (and %1 more)</source>
        <translation> (und %1 weitere)</translation>
    </message>
</context>
<context>
    <name>FindWindow</name>
    <message>
        <source>a deleted category, first task &quot;%1&quot;</source>
        <translation>eine gelöschte Kategorie, erste Aufgabe „%1“</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Erledigt</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Kategorie</translation>
    </message>
    <message>
        <source>Task</source>
        <translation>Aufgabe</translation>
    </message>
    <message>
        <source>Due Date</source>
        <translation>Fällig am</translation>
    </message>
    <message>
        <source>No task found.</source>
        <translation>Keine Aufgabe gefunden.</translation>
    </message>
    <message>
        <source>1 task found.</source>
        <translation>1 Aufgabe gefunden.</translation>
    </message>
    <message>
        <source>%1 tasks found; the first %2 are listed.</source>
        <translation>%1 Aufgaben gefunden; die ersten %2 sind aufgeführt.</translation>
    </message>
    <message>
        <source>%1 tasks found.</source>
        <translation>%1 Aufgaben gefunden.</translation>
    </message>
    <message>
        <source>No task is due.</source>
        <translation>Keine Aufgabe ist fällig.</translation>
    </message>
    <message>
        <source>1 task is due today or overdue.</source>
        <translation>1 Aufgabe ist heute fällig oder überfällig.</translation>
    </message>
    <message>
        <source>%1 tasks are due today or overdue; the first %2 are listed.</source>
        <translation>%1 Aufgaben sind heute fällig oder überfällig; die ersten %2 sind aufgeführt.</translation>
    </message>
    <message>
        <source>%1 tasks are due today or overdue.</source>
        <translation>%1 Aufgaben sind heute fällig oder überfällig.</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>The tasks could not be read, so none can be found.</source>
        <translation>Die Aufgaben konnten nicht gelesen werden, daher kann keine gefunden werden.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>Text of a task or of its notes</source>
        <translation>Text einer Aufgabe oder ihrer Notizen</translation>
    </message>
    <message>
        <source>Tasks found</source>
        <translation>Gefundene Aufgaben</translation>
    </message>
    <message>
        <source>This task is in a deleted category. Restore that category?</source>
        <translation>Diese Aufgabe ist in einer gelöschten Kategorie. Diese Kategorie wiederherstellen?</translation>
    </message>
</context>
<context>
    <name>Form1</name>
    <message>
        <source>Priority</source>
        <translation>Priorität</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Due Date</source>
        <translation>Fällig am</translation>
    </message>
    <message>
        <source>Task</source>
        <translation>Aufgabe</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notizen</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Erledigt</translation>
    </message>
    <message>
        <source>Categories:</source>
        <translation>Kategorien:</translation>
    </message>
    <message>
        <source>Task(s) for [X]:</source>
        <translation>Aufgabe(n) für [X]:</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>Nach oben</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>Nach unten</translation>
    </message>
    <message>
        <source>Add Task</source>
        <translation>Aufgabe hinzufügen</translation>
    </message>
    <message>
        <source>Edit Task</source>
        <translation>Aufgabe bearbeiten</translation>
    </message>
    <message>
        <source>Delete  Task</source>
        <translation>Aufgabe  löschen</translation>
    </message>
    <message>
        <source>Clear All Tasks</source>
        <translation>Alle Aufgaben löschen</translation>
    </message>
    <message>
        <source>Temporary Scratch Pad:</source>
        <translation>Temporärer Notizblock:</translation>
    </message>
    <message>
        <source>Add To Do Category</source>
        <translation>Kategorie hinzufügen</translation>
    </message>
    <message>
        <source>Add To Do Subcategory</source>
        <translation>Unterkategorie hinzufügen</translation>
    </message>
    <message>
        <source>Delete Selected Category (or Sub)</source>
        <translation>Gewählte (Unter-)Kategorie löschen</translation>
    </message>
    <message>
        <source>Task(s) for [%1]</source>
        <translation>Aufgabe(n) für [%1]</translation>
    </message>
    <message>
        <source>The categories could not be read, so none are shown and none will be stored when Brindlemark closes.</source>
        <translation>Die Kategorien konnten nicht gelesen werden; es werden keine angezeigt und beim Beenden von Brindlemark keine gespeichert.</translation>
    </message>
    <message>
        <source>Some stored categories could not be read as they were stored:
</source>
        <translation>Einige gespeicherte Kategorien konnten nicht so gelesen werden, wie sie gespeichert wurden:
</translation>
    </message>
    <message>
        <source>
- and %1 more</source>
        <translation>
- und %1 weitere</translation>
    </message>
    <message>
        <source>

Every category that could be read is shown. </source>
        <translation>

Jede Kategorie, die gelesen werden konnte, wird angezeigt. </translation>
    </message>
    <message>
        <source>The stored value is kept, unchanged, in the settings under &quot;%1&quot;.</source>
        <translation>Der gespeicherte Wert bleibt unverändert in den Einstellungen unter „%1“ erhalten.</translation>
    </message>
    <message>
        <source>The stored value is left as it is and is not written over.</source>
        <translation>Der gespeicherte Wert bleibt, wie er ist, und wird nicht überschrieben.</translation>
    </message>
    <message>
        <source>Ctrl+N</source>
        <translation>Strg+N</translation>
    </message>
    <message>
        <source>Enter or F2 on a task</source>
        <translation>Eingabe oder F2 auf einer Aufgabe</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Entf</translation>
    </message>
    <message>
        <source>Alt+Up</source>
        <translation>Alt+Nach-oben</translation>
    </message>
    <message>
        <source>Alt+Down</source>
        <translation>Alt+Nach-unten</translation>
    </message>
    <message>
        <source>Ctrl+Shift+N</source>
        <translation>Strg+Umschalt+N</translation>
    </message>
    <message>
        <source>Ctrl+Alt+N</source>
        <translation>Strg+Alt+N</translation>
    </message>
    <message>
        <source>Shift+Delete in the categories</source>
        <translation>Umschalt+Entf in den Kategorien</translation>
    </message>
    <message>
        <source>Categories</source>
        <translation>Kategorien</translation>
    </message>
    <message>
        <source>The categories and subcategories of your tasks</source>
        <translation>Die Kategorien und Unterkategorien Ihrer Aufgaben</translation>
    </message>
    <message>
        <source>Tasks of the selected category</source>
        <translation>Aufgaben der gewählten Kategorie</translation>
    </message>
    <message>
        <source>Each task with its priority, type, due date, notes and whether it is done</source>
        <translation>Jede Aufgabe mit Priorität, Art, Fälligkeit, Notizen und ob sie erledigt ist</translation>
    </message>
    <message>
        <source>Temporary Scratch Pad</source>
        <translation>Temporärer Notizblock</translation>
    </message>
    <message>
        <source>The notes of the task clicked last; nothing here is stored</source>
        <translation>Die Notizen der zuletzt angeklickten Aufgabe; hier wird nichts gespeichert</translation>
    </message>
    <message>
        <source>Enter Category Name:</source>
        <translation>Name der Kategorie:</translation>
    </message>
    <message>
        <source>Enter Subcategory Name:</source>
        <translation>Name der Unterkategorie:</translation>
    </message>
    <message>
        <source>The name &quot;%1&quot; cannot be used: a category name must not contain &quot;;&quot; or &quot;^&quot;.</source>
        <translation>Der Name „%1“ kann nicht verwendet werden: Ein Kategoriename darf weder „;“ noch „^“ enthalten.</translation>
    </message>
    <message>
        <source>There is no backup of your tasks yet.</source>
        <translation>Es gibt noch keine Sicherung Ihrer Aufgaben.</translation>
    </message>
    <message>
        <source>The newest backup of your tasks is %1.</source>
        <translation>Die neueste Sicherung Ihrer Aufgaben ist %1.</translation>
    </message>
    <message>
        <source>Brindlemark cannot store anything in %1: %2.

Your tasks are shown, but nothing can be changed until the settings can be written again.

%3</source>
        <translation>Brindlemark kann nichts in %1 speichern: %2.

Ihre Aufgaben werden angezeigt, aber nichts kann geändert werden, bis die Einstellungen wieder geschrieben werden können.

%3</translation>
    </message>
    <message>
        <source>Brindlemark is read-only: %1 cannot be written, so this change would not be kept.</source>
        <translation>Brindlemark kann nur lesen: %1 kann nicht geschrieben werden, diese Änderung bliebe also nicht erhalten.</translation>
    </message>
    <message>
        <source> (read-only)</source>
        <translation> (schreibgeschützt)</translation>
    </message>
    <message>
        <source> (changes not yet stored)</source>
        <translation> (Änderungen noch nicht gespeichert)</translation>
    </message>
    <message>
        <source>The stored tasks of this category hold bytes that are not text; they are shown as well as they can be.

%1</source>
        <translation>Die gespeicherten Aufgaben dieser Kategorie enthalten Bytes, die kein Text sind; sie werden so gut wie möglich angezeigt.

%1</translation>
    </message>
    <message>
        <source>No copy of the stored value could be kept.</source>
        <translation>Es konnte keine Kopie des gespeicherten Werts angelegt werden.</translation>
    </message>
    <message>
        <source>The categories were</source>
        <translation>Die Kategorien wurden</translation>
    </message>
    <message>
        <source>The tasks of this category were</source>
        <translation>Die Aufgaben dieser Kategorie wurden</translation>
    </message>
    <message>
        <source>Not stored, because another program changed the same list:
</source>
        <translation>Nicht gespeichert, weil ein anderes Programm dieselbe Liste geändert hat:
</translation>
    </message>
    <message>
        <source>%1 changed by another program while Brindlemark showed them. They are shown as they are stored now, and nothing was overwritten.%2</source>
        <translation>%1 von einem anderen Programm geändert, während Brindlemark sie anzeigte. Sie werden so angezeigt, wie sie jetzt gespeichert sind, und nichts wurde überschrieben.%2</translation>
    </message>
    <message>
        <source>Your change could not be stored yet: %1

It is kept, and Brindlemark keeps trying; the title says &quot;changes not yet stored&quot; until it is stored.</source>
        <translation>Ihre Änderung konnte noch nicht gespeichert werden: %1

Sie bleibt erhalten, und Brindlemark versucht es weiter; der Titel zeigt „Änderungen noch nicht gespeichert“, bis sie gespeichert ist.</translation>
    </message>
    <message>
        <source>%1 change(s) could not be stored yet: %2

If you quit now, they are lost. Wait, and Brindlemark keeps trying.</source>
        <translation>%1 Änderung(en) konnten noch nicht gespeichert werden: %2

Wenn Sie jetzt beenden, gehen sie verloren. Warten Sie, versucht Brindlemark es weiter.</translation>
    </message>
    <message>
        <source>Wait</source>
        <translation>Warten</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>This category already holds %1 tasks, the most one category can hold.

Delete tasks or add the new one to another category.</source>
        <translation>Diese Kategorie enthält bereits %1 Aufgaben, die Höchstzahl für eine Kategorie.

Löschen Sie Aufgaben oder fügen Sie die neue einer anderen Kategorie hinzu.</translation>
    </message>
    <message>
        <source>Delete Task</source>
        <translation>Aufgabe löschen</translation>
    </message>
    <message>
        <source>iCalendar or CSV (*.ics *.csv)</source>
        <translation>iCalendar oder CSV (*.ics *.csv)</translation>
    </message>
    <message>
        <source>Restored category</source>
        <translation>Wiederhergestellte Kategorie</translation>
    </message>
    <message>
        <source>Restore Category</source>
        <translation>Kategorie wiederherstellen</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportieren</translation>
    </message>
    <message>
        <source>Choose a file name ending in .ics (iCalendar) or .csv.</source>
        <translation>Wählen Sie einen Dateinamen mit der Endung .ics (iCalendar) oder .csv.</translation>
    </message>
    <message>
        <source>%1 could not be written: %2</source>
        <translation>%1 konnte nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>The tasks could not be read for the export.</source>
        <translation>Die Aufgaben konnten für den Export nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importieren</translation>
    </message>
    <message>
        <source>Changes are still waiting for the settings store; import the file once they are stored.</source>
        <translation>Änderungen warten noch auf den Einstellungsspeicher; importieren Sie die Datei, sobald sie gespeichert sind.</translation>
    </message>
    <message>
        <source>%1 could not be read: %2</source>
        <translation>%1 konnte nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>%1 was not imported: %2</source>
        <translation>%1 wurde nicht importiert: %2</translation>
    </message>
    <message>
        <source>%1 has problems; what they name is left out:

%2

Import the other %3 tasks?</source>
        <translation>%1 hat Probleme; was sie nennen, wird ausgelassen:

%2

Die übrigen %3 Aufgaben importieren?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Imported %1 tasks and %2 categories.</source>
        <translation>%1 Aufgaben und %2 Kategorien importiert.</translation>
    </message>
    <message>
        <source>The file could not be imported; nothing of it was stored.</source>
        <translation>Die Datei konnte nicht importiert werden; nichts davon wurde gespeichert.</translation>
    </message>
    <message>
        <source>%1 tasks of the file were already there and were not added again.</source>
        <translation>%1 Aufgaben der Datei waren schon vorhanden und wurden nicht noch einmal hinzugefügt.</translation>
    </message>
    <message>
        <source>Adds a task to the selected category</source>
        <translation>Fügt der gewählten Kategorie eine Aufgabe hinzu</translation>
    </message>
    <message>
        <source>Edits the selected task</source>
        <translation>Bearbeitet die gewählte Aufgabe</translation>
    </message>
    <message>
        <source>Deletes the selected task</source>
        <translation>Löscht die gewählte Aufgabe</translation>
    </message>
    <message>
        <source>Moves the selected task up</source>
        <translation>Schiebt die gewählte Aufgabe nach oben</translation>
    </message>
    <message>
        <source>Moves the selected task down</source>
        <translation>Schiebt die gewählte Aufgabe nach unten</translation>
    </message>
    <message>
        <source>Deletes every task of the selected category</source>
        <translation>Löscht alle Aufgaben der gewählten Kategorie</translation>
    </message>
    <message>
        <source>Adds a category</source>
        <translation>Fügt eine Kategorie hinzu</translation>
    </message>
    <message>
        <source>Adds a subcategory below the selected category</source>
        <translation>Fügt unter der gewählten Kategorie eine Unterkategorie hinzu</translation>
    </message>
    <message>
        <source>Deletes the selected category with its subcategories</source>
        <translation>Löscht die gewählte Kategorie mit ihren Unterkategorien</translation>
    </message>
    <message>
        <source>Brindlemark cannot read %1: %2

No category or task can be shown, and nothing is changed.</source>
        <translation>Brindlemark kann %1 nicht lesen: %2

Keine Kategorie und keine Aufgabe kann angezeigt werden, und nichts wird geändert.</translation>
    </message>
    <message>
        <source>The category could not be restored.</source>
        <translation>Die Kategorie konnte nicht wiederhergestellt werden.</translation>
    </message>
    <message>
        <source>&amp;Day/month</source>
        <translation>&amp;Tag/Monat</translation>
    </message>
    <message>
        <source>&amp;Month/day</source>
        <translation>&amp;Monat/Tag</translation>
    </message>
    <message>
        <source>Your due dates were stored without their date format, and some of them can be read two ways: &quot;%1&quot; is %2 with the day first, or %3 with the month first.

Which comes first in your due dates? Brindlemark keeps your answer and does not ask again.</source>
        <translation>Ihre Fälligkeitsdaten wurden ohne ihr Datumsformat gespeichert, und einige lassen sich auf zwei Arten lesen: „%1“ ist %2, wenn der Tag vorne steht, oder %3, wenn der Monat vorne steht.

Was steht in Ihren Fälligkeitsdaten vorne? Brindlemark merkt sich Ihre Antwort und fragt nicht noch einmal.</translation>
    </message>
    <message>
        <source>

What you changed is in the scratch pad, so you can make the change again. It stays there until you clear it.</source>
        <translation>

Ihre Änderung steht im Notizblock, damit Sie sie erneut vornehmen können. Sie bleibt dort, bis Sie ihn leeren.</translation>
    </message>
    <message>
        <source>Move to Category</source>
        <translation>In Kategorie verschieben</translation>
    </message>
    <message>
        <source>Sort Tasks</source>
        <translation>Aufgaben sortieren</translation>
    </message>
    <message>
        <source>Task(s) for [%1] (%2 done hidden)</source>
        <translation>Aufgabe(n) für [%1] (%2 erledigte ausgeblendet)</translation>
    </message>
    <message>
        <source>Clear All Tasks also deletes the %1 done task(s) that are hidden.

Delete every task of this category?</source>
        <translation>„Alle Aufgaben löschen“ löscht auch die %1 ausgeblendete(n) erledigte(n) Aufgabe(n).

Jede Aufgabe dieser Kategorie löschen?</translation>
    </message>
    <message>
        <source>Delete All</source>
        <translation>Alle löschen</translation>
    </message>
    <message>
        <source>Repeat</source>
        <translation>Wiederholung</translation>
    </message>
    <message>
        <source>days</source>
        <translation>Tage</translation>
    </message>
    <message>
        <source>weeks</source>
        <translation>Wochen</translation>
    </message>
    <message>
        <source>months</source>
        <translation>Monate</translation>
    </message>
    <message>
        <source>years</source>
        <translation>Jahre</translation>
    </message>
    <message>
        <source>Every</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Next due %1</source>
        <translation>Nächste Fälligkeit: %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; already holds %2 tasks, the most one category can hold.</source>
        <translation>„%1“ enthält bereits %2 Aufgaben, die Höchstzahl für eine Kategorie.</translation>
    </message>
    <message>
        <source>Show Brindlemark</source>
        <translation>Brindlemark zeigen</translation>
    </message>
    <message>
        <source>Find...</source>
        <translation>Suchen …</translation>
    </message>
    <message>
        <source>Sync Now</source>
        <translation>Jetzt synchronisieren</translation>
    </message>
    <message>
        <source>About Brindlemark</source>
        <translation>Über Brindlemark</translation>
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
Eine Aufgabenliste: Aufgaben in einem Baum von Kategorien.

Copyright 2026 Tallowick. Alle Rechte vorbehalten. Brindlemark darf installiert und benutzt werden; ohne schriftliche Erlaubnis von Tallowick darf es weder weitergegeben noch verändert werden.

Ihre Aufgaben werden gespeichert in:
%2

Die README, die jeden Befehl und jede Einstellung beschreibt:
%3</translation>
    </message>
    <message>
        <source>Mark Not Done</source>
        <translation>Als nicht erledigt markieren</translation>
    </message>
    <message>
        <source>Mark Done</source>
        <translation>Als erledigt markieren</translation>
    </message>
    <message>
        <source>d MMM yyyy</source>
        <comment>the next due day: d day, MMM month, yyyy year</comment>
        <translation>d. MMM yyyy</translation>
    </message>
    <message>
        <source>&quot;%1&quot; stays done: its due date &quot;%2&quot; cannot be read as a date, so the next one cannot be worked out. The due date is kept as it is; set it in Edit Task to have the task repeat.</source>
        <translation>„%1“ bleibt erledigt: Das Fälligkeitsdatum „%2“ ist kein lesbares Datum, daher kann das nächste nicht bestimmt werden. Das Fälligkeitsdatum bleibt, wie es ist; legen Sie es unter „Aufgabe bearbeiten“ fest, damit sich die Aufgabe wiederholt.</translation>
    </message>
</context>
<context>
    <name>Form2</name>
    <message>
        <source>Task:</source>
        <translation>Titel:</translation>
    </message>
    <message>
        <source>Priority:</source>
        <translation>Prio:</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>Art:</translation>
    </message>
    <message>
        <source>Notes:</source>
        <translation>Notiz:</translation>
    </message>
    <message>
        <source>Add Type</source>
        <translation>Neue Art</translation>
    </message>
    <message>
        <source>Delete Type</source>
        <translation>Art löschen</translation>
    </message>
    <message>
        <source>Use Due Date:</source>
        <translation>Fällig am:</translation>
    </message>
    <message>
        <source>This task is Done:</source>
        <translation>Aufgabe erledigt:</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Heute</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Due date status</source>
        <translation>Stand der Fälligkeit</translation>
    </message>
    <message>
        <source>What is to be done</source>
        <translation>Was zu tun ist</translation>
    </message>
    <message>
        <source>The day the task is due, when Use Due Date is ticked</source>
        <translation>Der Tag, an dem die Aufgabe fällig ist, wenn „Fällig am“ angekreuzt ist</translation>
    </message>
    <message>
        <source>Anything else about the task</source>
        <translation>Alles Weitere zur Aufgabe</translation>
    </message>
    <message>
        <source>The task types could not be read, so the usual ones are offered and changes to them will not be kept.</source>
        <translation>Die Aufgabenarten konnten nicht gelesen werden; die üblichen werden angeboten, Änderungen daran bleiben nicht erhalten.</translation>
    </message>
    <message>
        <source>Expired date</source>
        <translation>Abgelaufen</translation>
    </message>
    <message>
        <source>Tomorrow</source>
        <translation>Morgen</translation>
    </message>
    <message>
        <source>%1 days left</source>
        <translation>noch %1 Tage</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a date Brindlemark can read; it is kept as it is</source>
        <translation>„%1“ ist kein Datum, das Brindlemark lesen kann; es bleibt, wie es ist</translation>
    </message>
    <message>
        <source>task text</source>
        <translation>Aufgabentext</translation>
    </message>
    <message>
        <source>type</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>notes</source>
        <translation>Notizen</translation>
    </message>
    <message>
        <source>The %1 contains &quot;%2&quot;, which Brindlemark uses to keep stored tasks apart, so this task cannot be saved.

Remove &quot;%2&quot; from the %1 and press OK again.</source>
        <translation>%1 enthält „%2“, womit Brindlemark gespeicherte Aufgaben trennt; diese Aufgabe kann daher nicht gespeichert werden.

Entfernen Sie „%2“ aus %1 und drücken Sie erneut OK.</translation>
    </message>
    <message>
        <source>Enter new type: </source>
        <translation>Neue Art: </translation>
    </message>
    <message>
        <source>Input New Type</source>
        <translation>Neue Art eingeben</translation>
    </message>
    <message>
        <source>A type cannot contain &quot;;&quot;: &quot;%1&quot; would come back as separate types the next time the editor opens.

Press &quot;Add Type&quot; again and enter the type without &quot;;&quot;.</source>
        <translation>Eine Art darf kein „;“ enthalten: „%1“ käme beim nächsten Öffnen als mehrere Arten zurück.

Drücken Sie erneut „Neue Art“ und geben Sie die Art ohne „;“ ein.</translation>
    </message>
    <message>
        <source>The task types could not be stored.</source>
        <translation>Die Aufgabenarten konnten nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>Add Task</source>
        <translation>Aufgabe hinzufügen</translation>
    </message>
    <message>
        <source>Edit Task</source>
        <translation>Aufgabe bearbeiten</translation>
    </message>
    <message>
        <source>Task</source>
        <translation>Aufgabe</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>Priorität</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Use Due Date</source>
        <translation>Fällig am</translation>
    </message>
    <message>
        <source>This task is Done</source>
        <translation>Aufgabe erledigt</translation>
    </message>
    <message>
        <source>Due date</source>
        <translation>Fälligkeitsdatum</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notizen</translation>
    </message>
</context>
<context>
    <name>History</name>
    <message>
        <source>Another program changed this since; nothing was undone or redone, so its change is kept.</source>
        <translation>Ein anderes Programm hat dies inzwischen geändert; nichts wurde rückgängig gemacht oder wiederholt, seine Änderung bleibt erhalten.</translation>
    </message>
</context>
<context>
    <name>ImportLines</name>
    <message>
        <source>&quot;%1&quot;: %2.</source>
        <translation>„%1“: %2.</translation>
    </message>
    <message>
        <source>Line %1: %2.</source>
        <translation>Zeile %1: %2.</translation>
    </message>
    <message>
        <source>Task %1 of the file: %2.</source>
        <translation>Aufgabe %1 der Datei: %2.</translation>
    </message>
    <message>
        <source>The calendar: %1.</source>
        <translation>Der Kalender: %1.</translation>
    </message>
</context>
<context>
    <name>ImportProblem</name>
    <message>
        <source>a quoted field is not closed</source>
        <translation>ein Feld in Anführungszeichen ist nicht geschlossen</translation>
    </message>
    <message>
        <source>text follows the closing quote of a field</source>
        <translation>nach dem schließenden Anführungszeichen eines Feldes folgt Text</translation>
    </message>
    <message>
        <source>the row has %1 fields, not %2</source>
        <translation>die Zeile hat %1 Felder, nicht %2</translation>
    </message>
    <message>
        <source>the row has no task</source>
        <translation>die Zeile hat keine Aufgabe</translation>
    </message>
    <message>
        <source>the priority &quot;%1&quot; is none of Highest, High, Medium, Low and Lowest</source>
        <translation>die Priorität „%1“ ist keine von Highest, High, Medium, Low und Lowest</translation>
    </message>
    <message>
        <source>the due date &quot;%1&quot; is neither yyyy-MM-dd nor in the format %2</source>
        <translation>das Fälligkeitsdatum „%1“ ist weder yyyy-MM-dd noch im Format %2</translation>
    </message>
    <message>
        <source>Done is &quot;%1&quot;, not &quot;Done&quot; or empty</source>
        <translation>Done ist „%1“, nicht „Done“ oder leer</translation>
    </message>
    <message>
        <source>it cannot be read</source>
        <translation>sie kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>a line could not be read (%1)</source>
        <translation>eine Zeile konnte nicht gelesen werden (%1)</translation>
    </message>
    <message>
        <source>%1 &quot;%2&quot; cannot be read</source>
        <translation>%1 „%2“ kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>%1 cannot be read</source>
        <translation>%1 kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>the DUE date cannot be read</source>
        <translation>das DUE-Datum kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>PRIORITY %1 is outside 0 to 9 and was read as %2</source>
        <translation>PRIORITY %1 liegt außerhalb von 0 bis 9 und wurde als %2 gelesen</translation>
    </message>
    <message>
        <source>a line is longer than %1 MB</source>
        <translation>eine Zeile ist länger als %1 MB</translation>
    </message>
    <message>
        <source>the Task is not UTF-8 text</source>
        <translation>die Aufgabe ist kein UTF-8-Text</translation>
    </message>
    <message>
        <source>the Priority is not UTF-8 text</source>
        <translation>die Priorität ist kein UTF-8-Text</translation>
    </message>
    <message>
        <source>the Type is not UTF-8 text</source>
        <translation>der Typ ist kein UTF-8-Text</translation>
    </message>
    <message>
        <source>the Due Date is not UTF-8 text</source>
        <translation>das Fälligkeitsdatum ist kein UTF-8-Text</translation>
    </message>
    <message>
        <source>the Notes is not UTF-8 text</source>
        <translation>die Notizen sind kein UTF-8-Text</translation>
    </message>
    <message>
        <source>the Done is not UTF-8 text</source>
        <translation>das Feld Erledigt ist kein UTF-8-Text</translation>
    </message>
    <message>
        <source>the Task holds &quot;%1&quot;, which the stored task list uses</source>
        <translation>die Aufgabe enthält „%1“, das die gespeicherte Aufgabenliste verwendet</translation>
    </message>
    <message>
        <source>the Priority holds &quot;%1&quot;, which the stored task list uses</source>
        <translation>die Priorität enthält „%1“, das die gespeicherte Aufgabenliste verwendet</translation>
    </message>
    <message>
        <source>the Type holds &quot;%1&quot;, which the stored task list uses</source>
        <translation>der Typ enthält „%1“, das die gespeicherte Aufgabenliste verwendet</translation>
    </message>
    <message>
        <source>the Due Date holds &quot;%1&quot;, which the stored task list uses</source>
        <translation>das Fälligkeitsdatum enthält „%1“, das die gespeicherte Aufgabenliste verwendet</translation>
    </message>
    <message>
        <source>the Notes holds &quot;%1&quot;, which the stored task list uses</source>
        <translation>die Notizen enthalten „%1“, das die gespeicherte Aufgabenliste verwendet</translation>
    </message>
    <message>
        <source>the Done holds &quot;%1&quot;, which the stored task list uses</source>
        <translation>das Feld Erledigt enthält „%1“, das die gespeicherte Aufgabenliste verwendet</translation>
    </message>
    <message>
        <source>a category name is not UTF-8 text</source>
        <translation>ein Kategoriename ist kein UTF-8-Text</translation>
    </message>
    <message>
        <source>a category name is empty</source>
        <translation>ein Kategoriename ist leer</translation>
    </message>
    <message>
        <source>the category name &quot;%1&quot; holds &quot;;&quot; or &quot;^&quot;, which the stored tree uses</source>
        <translation>der Kategoriename „%1“ enthält „;“ oder „^“, die der gespeicherte Baum verwendet</translation>
    </message>
    <message>
        <source>a field after the sixth is not UTF-8 text</source>
        <translation>ein Feld nach dem sechsten ist kein UTF-8-Text</translation>
    </message>
    <message>
        <source>a field after the sixth holds &quot;%1&quot;, which the stored task list uses</source>
        <translation>ein Feld nach dem sechsten enthält „%1“, das die gespeicherte Aufgabenliste verwendet</translation>
    </message>
    <message>
        <source>the repeat rule &quot;%1&quot; cannot be kept</source>
        <translation>die Wiederholungsregel „%1“ kann nicht übernommen werden</translation>
    </message>
    <message>
        <source>its RRULE %1 is not followed here: %2</source>
        <translation>ihre RRULE %1 wird hier nicht befolgt: %2</translation>
    </message>
</context>
<context>
    <name>MainActions</name>
    <message>
        <source>Move to Category</source>
        <translation>In Kategorie verschieben</translation>
    </message>
    <message>
        <source>Sort Tasks</source>
        <translation>Aufgaben sortieren</translation>
    </message>
    <message>
        <source>Due Date</source>
        <translation>Fällig am</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>Priorität</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Repeat</source>
        <translation>Wiederholung</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Nie</translation>
    </message>
    <message>
        <source>Daily</source>
        <translation>Täglich</translation>
    </message>
    <message>
        <source>Weekly</source>
        <translation>Wöchentlich</translation>
    </message>
    <message>
        <source>Monthly</source>
        <translation>Monatlich</translation>
    </message>
    <message>
        <source>Yearly</source>
        <translation>Jährlich</translation>
    </message>
    <message>
        <source>Every...</source>
        <translation>Intervall …</translation>
    </message>
    <message>
        <source>Repeats (set elsewhere)</source>
        <translation>Wiederholt sich (anderswo festgelegt)</translation>
    </message>
    <message>
        <source>Hide Done Tasks</source>
        <translation>Erledigte Aufgaben ausblenden</translation>
    </message>
    <message>
        <source>Add Task</source>
        <translation>Aufgabe hinzufügen</translation>
    </message>
    <message>
        <source>Edit Task</source>
        <translation>Aufgabe bearbeiten</translation>
    </message>
    <message>
        <source>Delete Task</source>
        <translation>Aufgabe löschen</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>Nach oben</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>Nach unten</translation>
    </message>
    <message>
        <source>Clear All Tasks</source>
        <translation>Alle Aufgaben löschen</translation>
    </message>
    <message>
        <source>Add To Do Category</source>
        <translation>Kategorie hinzufügen</translation>
    </message>
    <message>
        <source>Add To Do Subcategory</source>
        <translation>Unterkategorie hinzufügen</translation>
    </message>
    <message>
        <source>Delete Selected Category (or Sub)</source>
        <translation>Gewählte (Unter-)Kategorie löschen</translation>
    </message>
    <message>
        <source>Find...</source>
        <translation>Suchen …</translation>
    </message>
    <message>
        <source>Export...</source>
        <translation>Exportieren …</translation>
    </message>
    <message>
        <source>Import...</source>
        <translation>Importieren …</translation>
    </message>
    <message>
        <source>Sync...</source>
        <translation>Synchronisieren …</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Mark Done</source>
        <translation>Als erledigt markieren</translation>
    </message>
    <message>
        <source>About Brindlemark</source>
        <translation>Über Brindlemark</translation>
    </message>
    <message>
        <source>Mark Not Done</source>
        <translation>Als nicht erledigt markieren</translation>
    </message>
</context>
<context>
    <name>Prompts</name>
    <message>
        <source>Application Error</source>
        <translation>Anwendungsfehler</translation>
    </message>
    <message>
        <source>... and %1 more failed statements, not listed here.</source>
        <translation>... und %1 weitere fehlgeschlagene Anweisungen, hier nicht aufgeführt.</translation>
    </message>
</context>
<context>
    <name>SingleInstance</name>
    <message>
        <source>Another user&apos;s program has taken %1, the name through which a second start of Brindlemark reaches this window. A second start on these tasks will not open a window or import anything until Brindlemark is closed.</source>
        <translation>Das Programm eines anderen Benutzers belegt %1, den Namen, über den ein zweiter Start von Brindlemark dieses Fenster erreicht. Ein zweiter Start mit diesen Aufgaben öffnet kein Fenster und importiert nichts, bis Brindlemark geschlossen wird.</translation>
    </message>
    <message>
        <source>no permission to create it</source>
        <translation>keine Berechtigung, sie anzulegen</translation>
    </message>
    <message>
        <source>it could not be created</source>
        <translation>sie konnte nicht angelegt werden</translation>
    </message>
    <message>
        <source>Brindlemark could not lock %1 (%2), so a second start on this store is not held back.</source>
        <translation>Brindlemark konnte %1 nicht sperren (%2); ein zweiter Start mit diesen Daten wird daher nicht aufgehalten.</translation>
    </message>
    <message>
        <source>Brindlemark is already running on %1 (process %2, lock %3), but a program of another user listens under %4, so nothing was handed over; no second window was opened.</source>
        <translation>Brindlemark läuft bereits mit %1 (Prozess %2, Sperre %3), aber unter %4 lauscht ein Programm eines anderen Benutzers; daher wurde nichts übergeben und kein zweites Fenster geöffnet.</translation>
    </message>
    <message>
        <source>Brindlemark is already running on %1 (process %2, lock %3) but did not answer; no second window was opened.</source>
        <translation>Brindlemark läuft bereits mit %1 (Prozess %2, Sperre %3), hat aber nicht geantwortet; es wurde kein zweites Fenster geöffnet.</translation>
    </message>
</context>
<context>
    <name>Splash</name>
    <message>
        <source>Hide this at next startup</source>
        <translation>Beim nächsten Start nicht mehr zeigen</translation>
    </message>
    <message>
        <source>Your choice could not be stored.</source>
        <translation>Ihre Wahl konnte nicht gespeichert werden.</translation>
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
        <translation>Brindlemark hält Ihre Aufgaben mit einer CalDAV-Aufgabensammlung abgeglichen, etwa einer Aufgabenliste von Nextcloud oder Radicale. Lassen Sie die Adresse leer, um die Synchronisation zu beenden.</translation>
    </message>
    <message>
        <source>Collection address:</source>
        <translation>Adresse der Sammlung:</translation>
    </message>
    <message>
        <source>User name:</source>
        <translation>Benutzername:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Passwort:</translation>
    </message>
    <message>
        <source>https://cloud.example.com/remote.php/dav/calendars/me/tasks/</source>
        <translation>https://cloud.example.com/remote.php/dav/calendars/me/tasks/</translation>
    </message>
    <message>
        <source>Checking %1 …</source>
        <translation>%1 wird geprüft …</translation>
    </message>
</context>
<context>
    <name>TaskListModel</name>
    <message>
        <source>Highest</source>
        <translation>Höchste</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Hoch</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Mittel</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Niedrig</translation>
    </message>
    <message>
        <source>Lowest</source>
        <translation>Niedrigste</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Erledigt</translation>
    </message>
</context>
<context>
    <name>WindowSync</name>
    <message>
        <source>This desktop has no secret store, so Brindlemark cannot keep the password; it asks for it at each start.</source>
        <translation>Diese Arbeitsumgebung hat keinen Schlüsselbund, daher kann Brindlemark das Passwort nicht aufbewahren; es fragt bei jedem Start danach.</translation>
    </message>
    <message>
        <source>The password for sync is not in the secret store.</source>
        <translation>Das Passwort für die Synchronisation ist nicht im Schlüsselbund.</translation>
    </message>
    <message>
        <source>The secret store did not give the password for sync: %1</source>
        <translation>Der Schlüsselbund hat das Passwort für die Synchronisation nicht herausgegeben: %1</translation>
    </message>
    <message>
        <source>The sync settings were changed by another program meanwhile; nothing was changed.</source>
        <translation>Die Synchronisationseinstellungen wurden inzwischen von einem anderen Programm geändert; nichts wurde geändert.</translation>
    </message>
    <message>
        <source>The sync settings could not be stored.</source>
        <translation>Die Synchronisationseinstellungen konnten nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>The secret store did not keep the password: %1

Brindlemark asks for it at the next start.</source>
        <translation>Der Schlüsselbund hat das Passwort nicht aufbewahrt: %1

Brindlemark fragt beim nächsten Start danach.</translation>
    </message>
    <message>
        <source>Sync:

%1</source>
        <translation>Synchronisation:

%1</translation>
    </message>
    <message>
        <source>Sync did not finish: %1</source>
        <translation>Die Synchronisation wurde nicht abgeschlossen: %1</translation>
    </message>
    <message>
        <source>%1 — synced %2</source>
        <translation>%1 — synchronisiert %2</translation>
    </message>
    <message>
        <source>1 change waiting</source>
        <translation>1 Änderung wartet</translation>
    </message>
    <message>
        <source>%1 changes waiting</source>
        <translation>%1 Änderungen warten</translation>
    </message>
    <message>
        <source>%1 — offline, %2</source>
        <translation>%1 — offline, %2</translation>
    </message>
    <message>
        <source>%1 — password refused, %2</source>
        <translation>%1 — Passwort abgelehnt, %2</translation>
    </message>
    <message>
        <source>%1 — not synced, %2</source>
        <translation>%1 — nicht synchronisiert, %2</translation>
    </message>
</context>
<context>
    <name>brindlemark::SyncEngine</name>
    <message>
        <source>The tasks could not be read: %1</source>
        <translation>Die Aufgaben konnten nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>the collection</source>
        <translation>die Sammlung</translation>
    </message>
    <message>
        <source>The server&apos;s description of %1 could not be read.</source>
        <translation>Die Beschreibung von %1 durch den Server konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>%1 is no calendar collection: give the address of a task list.</source>
        <translation>%1 ist keine Kalendersammlung: Geben Sie die Adresse einer Aufgabenliste an.</translation>
    </message>
    <message>
        <source>%1 holds events only, no tasks: give the address of a task list.</source>
        <translation>%1 enthält nur Termine, keine Aufgaben: Geben Sie die Adresse einer Aufgabenliste an.</translation>
    </message>
    <message>
        <source>The server&apos;s list of changes could not be read.</source>
        <translation>Die Liste der Änderungen vom Server konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>the list of changes</source>
        <translation>die Liste der Änderungen</translation>
    </message>
    <message>
        <source>the list of tasks</source>
        <translation>die Liste der Aufgaben</translation>
    </message>
    <message>
        <source>The server&apos;s list of tasks could not be read.</source>
        <translation>Die Liste der Aufgaben vom Server konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>the changed tasks</source>
        <translation>die geänderten Aufgaben</translation>
    </message>
    <message>
        <source>The server&apos;s changed tasks could not be read.</source>
        <translation>Die geänderten Aufgaben vom Server konnten nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The categories cannot all be read (%1); nothing is synced until they can, so that no task is taken for deleted.</source>
        <translation>Nicht alle Kategorien können gelesen werden (%1); bis dahin wird nichts synchronisiert, damit keine Aufgabe für gelöscht gehalten wird.</translation>
    </message>
    <message>
        <source>The tasks could not be stored: %1</source>
        <translation>Die Aufgaben konnten nicht gespeichert werden: %1</translation>
    </message>
    <message>
        <source>The tasks kept changing while they were synced; the next sync tries again.</source>
        <translation>Die Aufgaben änderten sich während der Synchronisation fortwährend; die nächste Synchronisation versucht es erneut.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; on the server: %2.</source>
        <translation>„%1“ auf dem Server: %2.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; came with text that cannot be stored as it is; a %2 stands in for it.</source>
        <translation>„%1“ kam mit Text, der so nicht gespeichert werden kann; ein %2 steht stattdessen da.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; on the server was left out: %2.</source>
        <translation>„%1“ auf dem Server wurde ausgelassen: %2.</translation>
    </message>
    <message>
        <source>%1 on the server was left out: %2.</source>
        <translation>%1 auf dem Server wurde ausgelassen: %2.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is on the server twice; %2 was left out.</source>
        <translation>„%1“ ist zweimal auf dem Server; %2 wurde ausgelassen.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was left on the server: its category holds as many tasks as it can.</source>
        <translation>„%1“ blieb auf dem Server: Seine Kategorie enthält bereits so viele Aufgaben wie möglich.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was changed here and on the server; both versions are kept, the server&apos;s marked %2.</source>
        <translation>„%1“ wurde hier und auf dem Server geändert; beide Fassungen bleiben erhalten, die des Servers mit %2 markiert.</translation>
    </message>
    <message>
        <source>The server refused &quot;%1&quot; (409): %2</source>
        <translation>Der Server hat „%1“ abgelehnt (409): %2</translation>
    </message>
    <message>
        <source>The server refused a task (%1): %2</source>
        <translation>Der Server hat eine Aufgabe abgelehnt (%1): %2</translation>
    </message>
    <message>
        <source>a task</source>
        <translation>eine Aufgabe</translation>
    </message>
    <message>
        <source>The server refused to delete a task (%1): %2</source>
        <translation>Der Server hat das Löschen einer Aufgabe abgelehnt (%1): %2</translation>
    </message>
    <message>
        <source>a deletion</source>
        <translation>eine Löschung</translation>
    </message>
    <message>
        <source>Another sync of these tasks ran at the same time; the next sync finishes this one.</source>
        <translation>Gleichzeitig lief eine andere Synchronisation dieser Aufgaben; die nächste Synchronisation schließt diese ab.</translation>
    </message>
    <message>
        <source>The sync state could not be stored: %1</source>
        <translation>Der Synchronisationsstand konnte nicht gespeichert werden: %1</translation>
    </message>
    <message>
        <source>Some tasks kept changing on the server while they were synced; the next sync takes them.</source>
        <translation>Einige Aufgaben änderten sich während der Synchronisation fortwährend auf dem Server; die nächste Synchronisation übernimmt sie.</translation>
    </message>
    <message>
        <source>%1 sent the sync on to %2, another server; it was not followed there. If the tasks have moved, set up sync with the new address.</source>
        <translation>%1 hat die Synchronisation an %2 weitergeleitet, einen anderen Server; dorthin wurde ihr nicht gefolgt. Sind die Aufgaben umgezogen, richten Sie die Synchronisation mit der neuen Adresse ein.</translation>
    </message>
    <message>
        <source>%1 answered the request for %2 with more than %3 MB; the answer was not read.</source>
        <translation>%1 hat auf die Anfrage nach %2 mit mehr als %3 MB geantwortet; die Antwort wurde nicht gelesen.</translation>
    </message>
    <message>
        <source>The certificate of %1 was refused: %2</source>
        <translation>Das Zertifikat von %1 wurde abgelehnt: %2</translation>
    </message>
    <message>
        <source>%1 did not answer in time.</source>
        <translation>%1 hat nicht rechtzeitig geantwortet.</translation>
    </message>
    <message>
        <source>%1 cannot be reached: %2</source>
        <translation>%1 ist nicht erreichbar: %2</translation>
    </message>
    <message>
        <source>%1 refused the user name or password.</source>
        <translation>%1 hat den Benutzernamen oder das Passwort abgelehnt.</translation>
    </message>
    <message>
        <source>%1 refused access to %2 (403).</source>
        <translation>%1 hat den Zugriff auf %2 verweigert (403).</translation>
    </message>
    <message>
        <source>There is no collection at %1 (404).</source>
        <translation>Unter %1 gibt es keine Sammlung (404).</translation>
    </message>
    <message>
        <source>%1 has no room left for the tasks (507).</source>
        <translation>%1 hat keinen Platz mehr für die Aufgaben (507).</translation>
    </message>
    <message>
        <source>%1 answered %2 to the request for %3.</source>
        <translation>%1 hat auf die Anfrage nach %3 mit %2 geantwortet.</translation>
    </message>
    <message>
        <source>the tasks to change</source>
        <translation>die zu ändernden Aufgaben</translation>
    </message>
    <message>
        <source>The server&apos;s tasks to change could not be read.</source>
        <translation>Die zu ändernden Aufgaben vom Server konnten nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The collection no longer holds any of the %1 tasks synced before; the tasks here are sent to it again rather than deleted.</source>
        <translation>Die Sammlung enthält keine der %1 zuvor synchronisierten Aufgaben mehr; die Aufgaben hier werden erneut dorthin gesendet statt gelöscht.</translation>
    </message>
    <message>
        <source>%1 tasks in all were left on the server: their categories hold as many tasks as they can.</source>
        <translation>Insgesamt %1 Aufgaben blieben auf dem Server: Ihre Kategorien enthalten bereits so viele Aufgaben wie möglich.</translation>
    </message>
</context>
</TS>
