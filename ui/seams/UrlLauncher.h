#pragma once

#include <QUrl>

// Opens a web address in the desktop's browser. Tests record the address
// instead, so no test ever starts a browser.
class UrlLauncher {
public:
    virtual ~UrlLauncher() = default;
    virtual void open(const QUrl& url) = 0;
};

// The desktop's default handler for web addresses; the program does not
// wait for the browser and does not look at the outcome.
class DesktopUrlLauncher : public UrlLauncher {
public:
    void open(const QUrl& url) override;
};
