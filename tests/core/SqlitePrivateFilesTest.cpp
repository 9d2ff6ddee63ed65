/*
 * Checks the file modes and link handling of the SQLite store. Folders and files the store
 * creates, and ones it finds open to others, must end with no permission bits for group or others,
 * while a store its user made read-only keeps its modes. When run as root, links owned by another
 * user are planted where the store, its backups folder or a half-made backup will go. The store
 * must never write through them, while a link owned by the test user is followed. modeOf reads
 * modes without following links, and CommonUmask sets umask 022 for a test and restores the
 * previous mask.
 */
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/Skip.h"
#include "core/AppError.h"
#include "core/SqliteSettingsStore.h"
#include "tests/core/SqliteTestSupport.h"
#include "tests/core/TempDir.h"

using namespace brindlemark;
namespace fs = std::filesystem;

namespace {

// Another user of the machine: the tests run as root, which may give a link
// to anyone.
constexpr uid_t Nobody = 65534;

// lstat reports on a link itself rather than on its target. The mask keeps the permission bits
// plus setuid, setgid and sticky, and drops the file type.
mode_t modeOf(const fs::path& path)
{
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

// Runs with the umask most systems give, under which files are made
// readable by everyone unless asked otherwise.
class CommonUmask {
public:
    // umask returns the mask it replaces, which the destructor puts back.
    CommonUmask() : before_(::umask(022)) {}
    ~CommonUmask() { ::umask(before_); }
    CommonUmask(const CommonUmask&) = delete;
    CommonUmask& operator=(const CommonUmask&) = delete;

private:
    mode_t before_;
};

}  // namespace

TEST(PrivateStore, FoldersAndFilesMadeForTheTasksAdmitNobodyElse)
{
    CommonUmask umask;
    TempDir dir;
    const fs::path data = dir.path() / "data";
    const fs::path db = data / "Tallowick" / "settings.sqlite3";
    SqliteSettingsStore store(db);
    store.SaveSetting("Tree Nodes", "Work;1_Root_1;^");
    // Making a backup as well lets the test check the modes of the backups folder and of the
    // backup file.
    store.makeDailyBackup("2024-03-05");

    // The store also creates the data folder above its own folder, and that folder must be 0700
    // even though umask 022 alone would give 0755.
    EXPECT_EQ(modeOf(data), 0700u);
    EXPECT_EQ(modeOf(db.parent_path()), 0700u);
    EXPECT_EQ(modeOf(db), 0600u);
    EXPECT_EQ(modeOf(db.parent_path() / "backups"), 0700u);
    EXPECT_EQ(modeOf(db.parent_path() / "backups" / "settings-2024-03-05.sqlite3"), 0600u);
}

TEST(PrivateStore, AStoreLeftOpenToOthersIsClosedToThemWhenOpened)
{
    CommonUmask umask;
    TempDir dir;
    const fs::path db = dir.path() / "Tallowick" / "settings.sqlite3";
    SqliteSettingsStore(db).SaveSetting("Tree Nodes", "kept");
    fs::create_directories(db.parent_path() / "backups");
    ::chmod(db.parent_path().c_str(), 0755);
    ::chmod(db.c_str(), 0644);
    ::chmod((db.parent_path() / "backups").c_str(), 0755);

    // The modes are checked after the store is opened and read, with no setting written; the
    // backup also closes the existing backups folder to others.
    SqliteSettingsStore store(db);
    EXPECT_EQ(store.GetSetting("Tree Nodes", ""), "kept");
    store.makeDailyBackup("2024-03-05");

    EXPECT_EQ(modeOf(db.parent_path()), 0700u);
    EXPECT_EQ(modeOf(db), 0600u);
    EXPECT_EQ(modeOf(db.parent_path() / "backups"), 0700u);
}

// Closing a store to others only takes their bits away. A store its user
// made read-only, the file or its folder, is left exactly as it is, and so
// is its folder: making it private would give it back a write bit.
TEST(PrivateStore, OnlyTheBitsOfOthersGoAndAReadOnlyStoreKeepsItsModes)
{
    struct Case {
        mode_t folder, file;
        mode_t folderAfter, fileAfter;
    };
    // Each row gives the folder and file modes before and after. Where the owner can write, group
    // and other bits go, so 0775 and 0640 become 0700 and 0600. Where the folder or the file lacks
    // the owner's write bit, as in 0555/0444, 0755/0444, 0555/0644 and 0705/0400, both stay as
    // they are.
    const Case cases[] = {
        {0775, 0640, 0700, 0600},
        {0750, 0604, 0700, 0600},
        {0700, 0600, 0700, 0600},
        {0555, 0444, 0555, 0444},
        {0755, 0444, 0755, 0444},
        {0555, 0644, 0555, 0644},
        {0705, 0400, 0705, 0400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::oct << c.folder << " " << c.file);
        CommonUmask umask;
        TempDir dir;
        const fs::path db = dir.path() / "Tallowick" / "settings.sqlite3";
        SqliteSettingsStore(db).SaveSetting("Tree Nodes", "kept");
        ::chmod(db.c_str(), c.file);
        ::chmod(db.parent_path().c_str(), c.folder);

        // Only a read happens here, so a read-only file or folder does not stop it.
        EXPECT_EQ(SqliteSettingsStore(db).GetSetting("Tree Nodes", ""), "kept");

        EXPECT_EQ(modeOf(db.parent_path()), c.folderAfter);
        EXPECT_EQ(modeOf(db), c.fileAfter);
        ::chmod(db.parent_path().c_str(), 0700);
    }
}

// A link placed where the store or a backup goes is never written through
// when someone else made it; the user's own link to a store kept elsewhere
// is followed as before.
TEST(PlantedLinks, AreNeverWrittenThrough)
{
    // Giving a link to another user with lchown needs root, so other users skip this test.
    if (::geteuid() != 0)
        BRINDLEMARK_SKIP() << "only root can give a link to another user";
    struct Case {
        const char* name;
        // Where the link goes, relative to the store's folder.
        std::string link;
        bool victimExists;
        uid_t owner;
        std::function<void(SqliteSettingsStore&)> act;
        bool fails;
    };
    const auto save = [](SqliteSettingsStore& store) { store.SaveSetting("Tree Nodes", "mine"); };
    const auto backUp = [](SqliteSettingsStore& store) { store.makeDailyBackup("2024-03-05"); };
    // The half-made backup's name carries this process's id and a .part suffix, the same form the
    // leftover cleanup looks for.
    const std::string part = "backups/settings-2024-03-05.sqlite3." + std::to_string(::getpid()) + ".part";
    // For a link in place of the store, the save fails. For a link where the half-made copy or the
    // day's backup goes, the backup still succeeds and leaves a real file. For a link in place of
    // the backups folder, the backup fails.
    const Case cases[] = {
        {"another user's link to no file as the store", "settings.sqlite3", false, Nobody, save, true},
        {"another user's link to a file as the store", "settings.sqlite3", true, Nobody, save, true},
        {"another user's link as the half-made backup", part, true, Nobody, backUp, false},
        {"another user's link to no file as the half-made backup", part, false, Nobody, backUp, false},
        {"a link under the day's backup name", "backups/settings-2024-03-05.sqlite3", true, Nobody, backUp, false},
        {"another user's link as the backup folder", "backups", false, Nobody, backUp, true},
    };
    // Each case runs in a lambda called at once, so a failed ASSERT on lchown ends only that case
    // and not the loop.
    for (const Case& c : cases) [&] {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path folder = dir.path() / "Tallowick";
        const fs::path db = folder / "settings.sqlite3";
        const fs::path victim = dir.path() / "victim";
        // Except where the link takes the store's own place, a real database is saved first so the
        // backup has something to copy.
        if (c.link != "settings.sqlite3")
            SqliteSettingsStore(db).SaveSetting("Tree Nodes", "before");
        if (c.victimExists)
            std::ofstream(victim) << "someone else's file";
        const std::string victimBefore = c.victimExists ? bytesOf(victim) : "";
        // The folders leading to the link are made first, such as backups for the half-made copy.
        fs::create_directories((folder / c.link).parent_path());
        fs::create_symlink(victim, folder / c.link);
        // lchown changes the owner of the link itself, leaving the victim's owner as it is.
        ASSERT_EQ(::lchown((folder / c.link).c_str(), c.owner, c.owner), 0);

        SqliteSettingsStore store(db);
        bool failed = false;
        try {
            c.act(store);
        } catch (const AppError& e) {
            failed = true;
            EXPECT_EQ(e.code(), ErrorCode::StoreFailure) << e.what();
            EXPECT_NE(std::string(e.what()).find("link"), std::string::npos) << e.what();
        }
        EXPECT_EQ(failed, c.fails);
        // Whether the action failed or not, the victim must neither appear nor change.
        EXPECT_EQ(fs::exists(victim), c.victimExists);
        if (c.victimExists) {
            EXPECT_EQ(bytesOf(victim), victimBefore);
        }
        if (!c.fails && c.link != "settings.sqlite3") {
            const fs::path backup = folder / "backups" / "settings-2024-03-05.sqlite3";
            // symlink_status shows that the day's backup is now a regular file and no longer the
            // planted link.
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(backup)));
            EXPECT_EQ(rowsOf(backup), "Brindlemark|Tree Nodes|before\n");
            EXPECT_EQ(store.newestBackup(), backup.string());
            // No half-made copy, and no link under the .part name, may be left behind.
            EXPECT_FALSE(fs::exists(fs::symlink_status(folder / part)));
        }
        if (c.link == "settings.sqlite3") {
            // A refused link in place of the store must be reported by writeProblem with the word
            // "link".
            const std::optional<std::string> problem = store.writeProblem();
            EXPECT_TRUE(problem && problem->find("link") != std::string::npos) << problem.value_or("no problem");
        }
    }();
}

TEST(PlantedLinks, TheUsersOwnLinkToAStoreElsewhereIsFollowed)
{
    TempDir dir;
    const fs::path elsewhere = dir.path() / "elsewhere.sqlite3";
    const fs::path db = dir.path() / "Tallowick" / "settings.sqlite3";
    fs::create_directories(db.parent_path());
    // The link belongs to the user running the test, so the store follows it and writes into its
    // target.
    fs::create_symlink(elsewhere, db);

    SqliteSettingsStore store(db);
    store.SaveSetting("Tree Nodes", "mine");

    EXPECT_EQ(rowsOf(elsewhere), "Brindlemark|Tree Nodes|mine\n");
    EXPECT_EQ(store.writeProblem(), std::nullopt);
}

TEST(PlantedLinks, AnOldBackupThatIsALinkIsNoBackup)
{
    TempDir dir;
    const fs::path db = dir.path() / "settings.sqlite3";
    SqliteSettingsStore store(db);
    store.SaveSetting("Tree Nodes", "mine");
    store.makeDailyBackup("2024-03-01");
    std::ofstream(dir.path() / "theirs.sqlite3") << "not the user's tasks";
    // A link under a later day's name is not a backup, so newestBackup still reports the earlier
    // real one.
    fs::create_symlink(dir.path() / "theirs.sqlite3", dir.path() / "backups" / "settings-2024-03-04.sqlite3");

    EXPECT_EQ(store.newestBackup(), (dir.path() / "backups" / "settings-2024-03-01.sqlite3").string());
}
