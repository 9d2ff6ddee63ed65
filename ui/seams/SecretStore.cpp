/*
 * Keeps each secret in the desktop's store under a key of its own, and turns every outcome into
 * one Answer for `done`. On Windows the Credential Manager calls answer at once, and the answer is
 * posted to the event loop. Elsewhere a QtKeychain job answers when it finishes and then deletes
 * itself.
 */
#include "ui/seams/SecretStore.h"

#ifdef _WIN32
#include <QTimer>
#include <windows.h>
#include <wincred.h>
#else
#include <qt6keychain/keychain.h>
#endif

namespace {

// The name entries are filed under; on Windows it also begins every target name.
const QString Service = QStringLiteral("Brindlemark");

}  // namespace

#ifdef _WIN32

// Windows keeps the password in the user's Credential Manager, the store
// QtKeychain itself uses there; the calls answer at once, so the answer is
// only handed on through the event loop, as the interface promises.
namespace {

std::wstring targetOf(const QString& key)
{
    // Key "k" gives the target "Brindlemark/k".
    return (Service + QLatin1Char('/') + key).toStdWString();
}

SecretStore::Answer failure(DWORD error)
{
    SecretStore::Answer answer;
    // Only these two codes have a status of their own; every other code counts as Failed. The
    // problem is the system's text for the code, kept even for NotFound.
    answer.status = error == ERROR_NOT_FOUND ? SecretStore::Status::NotFound
        : error == ERROR_NO_SUCH_LOGON_SESSION ? SecretStore::Status::NoStore
                                              : SecretStore::Status::Failed;
    answer.problem = qt_error_string(int(error));
    return answer;
}

void answerLater(SecretStore::Done done, SecretStore::Answer answer)
{
    // Posted with no delay, `done` runs after the caller's read() or write() has returned, never
    // inside it. The answer is moved into the lambda, so it outlives this call.
    QTimer::singleShot(0, [done = std::move(done), answer = std::move(answer)] { done(answer); });
}

}  // namespace

void KeychainSecretStore::read(const QString& key, Done done)
{
    const std::wstring target = targetOf(key);
    PCREDENTIALW credential = nullptr;
    // On success the system allocates `credential`, which CredFree must release; on failure there
    // is nothing to free.
    if (!CredReadW(target.c_str(), CRED_TYPE_GENERIC, 0, &credential)) {
        answerLater(std::move(done), failure(GetLastError()));
        return;
    }
    Answer answer;
    answer.status = Status::Done;
    // The blob's size is in bytes, halved here to UTF-16 units: a 5-character secret is written as
    // 10 bytes and read back as 5 characters.
    answer.secret = QString::fromUtf16(reinterpret_cast<const char16_t*>(credential->CredentialBlob),
        qsizetype(credential->CredentialBlobSize / sizeof(char16_t)));
    CredFree(credential);
    answerLater(std::move(done), std::move(answer));
}

void KeychainSecretStore::write(const QString& key, const QString& secret, Done done)
{
    std::wstring target = targetOf(key);
    std::wstring user = key.toStdWString();
    CREDENTIALW credential{};
    credential.Type = CRED_TYPE_GENERIC;
    credential.TargetName = target.data();
    credential.UserName = user.data();
    // The secret is stored as it is given, without the terminating zero.
    credential.CredentialBlobSize = DWORD(secret.size() * sizeof(char16_t));
    // The blob points into `secret`'s own buffer, which lives until CredWriteW returns.
    credential.CredentialBlob = reinterpret_cast<LPBYTE>(const_cast<QChar*>(secret.constData()));
    credential.Persist = CRED_PERSIST_LOCAL_MACHINE;
    if (!CredWriteW(&credential, 0)) {
        answerLater(std::move(done), failure(GetLastError()));
        return;
    }
    // A write has no secret to hand back and no problem.
    answerLater(std::move(done), Answer{Status::Done, {}, {}});
}

#else

namespace {

SecretStore::Answer answerOf(const QKeychain::Job& job)
{
    SecretStore::Answer answer;
    answer.problem = job.errorString();
    switch (job.error()) {
    case QKeychain::NoError:
        answer.status = SecretStore::Status::Done;
        // QtKeychain may still give a text on success; a Done answer carries none.
        answer.problem.clear();
        break;
    case QKeychain::EntryNotFound:
        answer.status = SecretStore::Status::NotFound;
        break;
    // Without a D-Bus session or a keyring QtKeychain says only
    // "Unknown error": there is no store to ask.
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
    case QKeychain::OtherError:
        answer.status = SecretStore::Status::NoStore;
        break;
    // Any other error, such as a refused access, is Failed.
    default:
        answer.status = SecretStore::Status::Failed;
        break;
    }
    return answer;
}

}  // namespace

void KeychainSecretStore::read(const QString& key, Done done)
{
    auto* job = new QKeychain::ReadPasswordJob(Service);
    // The job deletes itself after `finished`, so `job` is valid only inside the handler.
    job->setAutoDelete(true);
    job->setKey(key);
    QObject::connect(job, &QKeychain::Job::finished, [job, done = std::move(done)] {
        Answer answer = answerOf(*job);
        // The secret is taken only on success; otherwise it stays empty.
        if (answer.status == Status::Done)
            answer.secret = job->textData();
        done(answer);
    });
    job->start();
}

void KeychainSecretStore::write(const QString& key, const QString& secret, Done done)
{
    auto* job = new QKeychain::WritePasswordJob(Service);
    job->setAutoDelete(true);
    job->setKey(key);
    job->setTextData(secret);
    QObject::connect(job, &QKeychain::Job::finished, [job, done = std::move(done)] { done(answerOf(*job)); });
    job->start();
}

#endif

QString syncPasswordKey(const QString& url, const QString& user)
{
    return QStringLiteral("sync %1 at %2").arg(user, url);
}
