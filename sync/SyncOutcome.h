#pragma once

#include <QMetaType>
#include <QString>
#include <QStringList>

namespace brindlemark {

// How one sync ended, for the window's title and the command line.
struct SyncOutcome {
    enum class Result {
        Synced,
        Offline,      // the server could not be reached or did not answer in time
        AuthRefused,  // the server refused the user name or password
        Failed,       // anything else the status names
    };
    Result result = Result::Failed;
    QString status;       // why it did not sync; empty when it did
    QStringList notices;  // told once: conflicts, stand-ins, objects left out
    // Tasks left on the server because their category is full; only the
    // first MostLeftNamed of them have a notice of their own.
    int leftThere = 0;
    static constexpr int MostLeftNamed = 20;
    int sent = 0;
    int received = 0;
    int removedHere = 0;
    int removedThere = 0;
    int conflicts = 0;
    int waiting = 0;           // changes here the server does not have yet
    bool changedHere = false;  // the stored tasks or tree were changed
};

}  // namespace brindlemark

Q_DECLARE_METATYPE(brindlemark::SyncOutcome)
