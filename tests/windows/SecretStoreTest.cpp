// The sync password on Windows: the secret-store seam against the real
// Credential Manager (wine's, when run by scripts/windows.sh --test).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QUuid>

#include "ui/seams/SecretStore.h"

void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }

namespace {

// Runs one call of the store and waits for its answer, which must come from
// the event loop, never from within the call.
SecretStore::Answer answerOf(const std::function<void(SecretStore::Done)>& call)
{
    SecretStore::Answer answer;
    bool answered = false;
    bool duringCall = true;
    bool answeredDuringCall = false;
    QEventLoop loop;
    call([&](const SecretStore::Answer& given) {
        answer = given;
        answered = true;
        answeredDuringCall = duringCall;
        loop.quit();
    });
    duringCall = false;
    if (!answered)
        loop.exec();
    EXPECT_FALSE(answeredDuringCall) << "the answer came before the call returned";
    return answer;
}

// Each test has keys of its own, so a run never finds what an earlier one left.
QString freshKey(const QString& user)
{
    return syncPasswordKey(QStringLiteral("https://dav.example/%1/").arg(QUuid::createUuid().toString(QUuid::WithoutBraces)), user);
}

SecretStore::Answer read(SecretStore& store, const QString& key)
{
    return answerOf([&](SecretStore::Done done) { store.read(key, std::move(done)); });
}

SecretStore::Answer write(SecretStore& store, const QString& key, const QString& secret)
{
    return answerOf([&](SecretStore::Done done) { store.write(key, secret, std::move(done)); });
}

TEST(WindowsSecretStore, NothingKeptIsNotFound)
{
    KeychainSecretStore store;
    const SecretStore::Answer answer = read(store, freshKey(QStringLiteral("anna")));
    EXPECT_EQ(answer.status, SecretStore::Status::NotFound);
    EXPECT_TRUE(answer.secret.isEmpty());
}

TEST(WindowsSecretStore, ReadsBackWhatWasWrittenAsItWas)
{
    const QString cases[] = {
        QStringLiteral("plain"),
        QString(),
        QStringLiteral(" spaces at both ends "),
        QString::fromUtf8("p\xc3\xa4ss w\xe2\x82\xac rd \xf0\x9f\x94\x91"),  // outside the BMP too
        QStringLiteral("line\nbreak"),
        QString(512, QLatin1Char('x')),
    };
    KeychainSecretStore store;
    for (const QString& secret : cases) {
        SCOPED_TRACE(secret.left(40).toStdString());
        const QString key = freshKey(QStringLiteral("anna"));
        ASSERT_EQ(write(store, key, secret).status, SecretStore::Status::Done);
        const SecretStore::Answer answer = read(store, key);
        EXPECT_EQ(answer.status, SecretStore::Status::Done);
        EXPECT_EQ(answer.secret, secret);
    }
}

TEST(WindowsSecretStore, AWriteReplacesAndKeysStayApart)
{
    KeychainSecretStore store;
    const QString anna = freshKey(QStringLiteral("anna"));
    const QString ben = freshKey(QStringLiteral("ben"));
    ASSERT_EQ(write(store, anna, QStringLiteral("first")).status, SecretStore::Status::Done);
    ASSERT_EQ(write(store, ben, QStringLiteral("bens")).status, SecretStore::Status::Done);
    ASSERT_EQ(write(store, anna, QStringLiteral("second")).status, SecretStore::Status::Done);
    EXPECT_EQ(read(store, anna).secret, QStringLiteral("second"));
    EXPECT_EQ(read(store, ben).secret, QStringLiteral("bens"));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
