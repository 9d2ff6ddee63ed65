/*
 * Collects a CalDAV collection address, user name and password, and closes with OK only once a
 * check of that collection reports no problem. accept() passes the three fields to check_ and
 * keeps the dialog open while the check runs. checked() gets the result: an empty problem text
 * closes the dialog, and any other text is shown in the reason line. An empty address, or no
 * check_ at all, accepts at once. While the address is edited, the OK button follows isAddress.
 */
#include "ui/main/SyncDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "ui/seams/WindowKit.h"

SyncDialog::SyncDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SyncDialog"));
    setWindowTitle(tr("Sync"));
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(tr("Brindlemark keeps your tasks in step with a CalDAV collection of tasks, such as a "
                                "task list of Nextcloud or Radicale. Leave the address empty to stop syncing."),
        this);
    intro->setObjectName(QStringLiteral("syncIntro"));
    intro->setWordWrap(true);
    layout->addWidget(intro);
    // Hidden until setReason is given text. It shows the caller's reason, the check in progress,
    // and a failed check's problem.
    reason_ = new QLabel(this);
    reason_->setObjectName(QStringLiteral("syncReason"));
    reason_->setWordWrap(true);
    reason_->hide();
    layout->addWidget(reason_);

    auto* form = new QFormLayout;
    url_ = new QLineEdit(this);
    url_->setObjectName(QStringLiteral("syncUrl"));
    // An example address: a translation may give one of its own country.
    url_->setPlaceholderText(tr("https://cloud.example.com/remote.php/dav/calendars/me/tasks/"));
    user_ = new QLineEdit(this);
    user_->setObjectName(QStringLiteral("syncUser"));
    password_ = new QLineEdit(this);
    password_->setObjectName(QStringLiteral("syncPassword"));
    password_->setEchoMode(QLineEdit::Password);
    form->addRow(tr("Collection address:"), url_);
    form->addRow(tr("User name:"), user_);
    form->addRow(tr("Password:"), password_);
    layout->addLayout(form);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("syncButtons"));
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    // Kept so that accept() and checked() can turn OK off and on around a check.
    ok_ = ok;
    ok->setObjectName(QStringLiteral("syncOk"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("syncCancel"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // OK only with an address that can be used, or none to stop.
    connect(url_, &QLineEdit::textChanged, this, [ok](const QString& text) { ok->setEnabled(isAddress(text)); });
    setFont(windowFont());
    // Starts 520 wide, at the height the layout asks for.
    resize(520, sizeHint().height());
}

// Focus goes to the address when none is stored, otherwise to the password, which is never filled
// in here.
void SyncDialog::setAccount(const QString& url, const QString& user)
{
    url_->setText(url);
    user_->setText(user);
    (url.isEmpty() ? url_ : password_)->setFocus();
}

void SyncDialog::setReason(const QString& reason)
{
    reason_->setText(reason);
    reason_->setVisible(!reason.isEmpty());
}

void SyncDialog::accept()
{
    // Stopping sync needs no server; an account is kept only once its
    // collection answered as one that can sync, so a wrong address or
    // password is mended here rather than met later in a box.
    if (checking_ || !check_ || url().isEmpty()) {
        // A second OK while a check runs is ignored, so only checked() closes the dialog then.
        if (!checking_)
            QDialog::accept();
        return;
    }
    checking_ = true;
    ok_->setEnabled(false);
    setReason(tr("Checking %1 …").arg(url()));
    // The answer may come after the dialog is gone; the guard then drops it.
    QPointer<SyncDialog> self(this);
    check_(url(), user(), password(), [self](const QString& problem) {
        if (self)
            self->checked(problem);
    });
}

void SyncDialog::checked(const QString& problem)
{
    checking_ = false;
    // Judged on the text as it is now, which may have been edited during the check.
    ok_->setEnabled(isAddress(url_->text()));
    if (problem.isEmpty()) {
        setReason({});
        QDialog::accept();
        return;
    }
    setReason(problem);
}

QString SyncDialog::url() const
{
    // Trimmed so stray spaces never reach the check; the password is not trimmed.
    return url_->text().trimmed();
}

QString SyncDialog::user() const
{
    return user_->text().trimmed();
}

QString SyncDialog::password() const
{
    return password_->text();
}

bool SyncDialog::isAddress(const QString& text)
{
    if (text.trimmed().isEmpty())
        return true;
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    return url.isValid() && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"))
        && !url.host().isEmpty();
}
