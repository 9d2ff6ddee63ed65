#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;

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

    // A text the address field can be kept with: empty, or an http or
    // https address naming a server.
    static bool isAddress(const QString& text);

private:
    QLabel* reason_;
    QLineEdit* url_;
    QLineEdit* user_;
    QLineEdit* password_;
};
