#pragma once

#include <QString>

#include "core/SettingsStore.h"

class SecretStore;

// The command line's sync: --sync-setup keeps the collection and user in
// the settings and the password in the secret store; --sync runs one sync.
// Both return the program's exit status.
int syncSetup(brindlemark::SettingsStore& store, SecretStore& secrets, const QString& url, const QString& user);
int syncOnce(brindlemark::SettingsStore& store, SecretStore& secrets);

// Whether "Sync URL" is kept; says why not on the standard error.
bool syncIsSetUp(const brindlemark::SettingsStore& store);

// Where the desktop has no secret store (no keyring, no D-Bus session, as
// in tests), --sync takes the password from this variable.
inline constexpr const char* SyncPasswordVariable = "BRINDLEMARK_SYNC_PASSWORD";
