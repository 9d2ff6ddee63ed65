#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

// Sync's set-up: the address of a CalDAV collection of tasks, the user
// name and the password. An empty address stops syncing.
class SyncDialog : public QDialog {
    Q_OBJECT
public:
    explicit SyncDialog(QWidget* parent = nullptr);

    void setAccount(const QString& url, const QString& user);
    // Why the dialog asks: a refused password, no secret store. Empty: none.
    void setReason(const QString& reason);

    QString url() const;
    QString user() const;
    QString password() const;

    // Asks the collection, before the dialog closes, whether the account
    // can sync; `done` gets what is wrong, or an empty text.
    using Check = std::function<void(const QString& url, const QString& user, const QString& password,
        std::function<void(const QString& problem)> done)>;
    void setCheck(Check check) { check_ = std::move(check); }

    // OK: with an address, only once the check found nothing wrong; what
    // it found is said here and the dialog stays open.
    void accept() override;

    // A text the address field can be kept with: empty, or an http or
    // https address naming a server.
    static bool isAddress(const QString& text);

private:
    void checked(const QString& problem);

    Check check_;
    bool checking_ = false;
    QLabel* reason_;
    QLineEdit* url_;
    QLineEdit* user_;
    QLineEdit* password_;
    QPushButton* ok_;
};
