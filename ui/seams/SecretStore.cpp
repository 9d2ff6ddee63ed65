#include "ui/seams/SecretStore.h"

#include <qt6keychain/keychain.h>

namespace {

const QString Service = QStringLiteral("Brindlemark");

SecretStore::Answer answerOf(const QKeychain::Job& job)
{
    SecretStore::Answer answer;
    answer.problem = job.errorString();
    switch (job.error()) {
    case QKeychain::NoError:
        answer.status = SecretStore::Status::Done;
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
    job->setAutoDelete(true);
    job->setKey(key);
    QObject::connect(job, &QKeychain::Job::finished, [job, done = std::move(done)] {
        Answer answer = answerOf(*job);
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

QString syncPasswordKey(const QString& url, const QString& user)
{
    return QStringLiteral("sync %1 at %2").arg(user, url);
}
