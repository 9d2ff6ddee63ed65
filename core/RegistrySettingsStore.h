#pragma once

#include <string>

#include "core/SettingsStore.h"

namespace brindlemark {

// The settings store on Windows: one REG_SZ value per key under
// HKEY_CURRENT_USER\Software\VB and VBA Program Settings\<application>\<section>,
// where the platform's own settings facility keeps them, so values written
// by earlier versions are read as they are. The keys are made on the first
// write; reading never creates anything.
//
// Text goes through the registry's UTF-16 (wide) functions and is UTF-8 in
// the program, so every character round-trips whatever the system code page.
//
// The registry has no transactions a program can rely on, so SaveSettingIf
// reads, compares and writes as three steps (the base's way): another writer
// can still slip in between them.
class RegistrySettingsStore : public SettingsStore {
public:
    explicit RegistrySettingsStore(std::string application = SettingsApplication, std::string section = SettingsSection);

    // Software\VB and VBA Program Settings\<application>\<section>
    const std::string& keyPath() const { return keyPath_; }

    std::optional<std::string> read(const std::string& key) const override;
    std::vector<std::string> keys() const override;
    // HKEY_CURRENT_USER\<keyPath>
    std::string location() const override { return "HKEY_CURRENT_USER\\" + keyPath_; }
    std::optional<std::string> writeProblem() const override;

protected:
    void write(const std::string& key, const std::string& value) override;
    void remove(const std::string& key) override;

private:
    std::string keyPath_;
};

}  // namespace brindlemark
