// Import › CardDAV-Adressbuch against a real Radicale on 127.0.0.1, over
// http and https, with the pieces that need no server checked on their own.
#include "support/MainWindowFixture.h"
#include "support/RadicaleServer.h"
#include "support/RecordingPrompt.h"
#include "support/ScriptedCardDavDialogs.h"
#include "support/TestMain.h"

#include "contacts/carddav/DavConnection.h"
#include "contacts/carddav/DavXml.h"
#include "contacts/carddav/ServerAddress.h"
#include "document/frmDocument.h"
#include "platform/Failure.h"
#include "platform/Settings.h"
#include "shell/frmMain.h"
#include "tree/clsTreeView.h"

#include <QFile>
#include <QMdiArea>
#include <QNetworkProxy>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

struct Run
{
    QStringList names; // "Vorname Name2" of each address, in the document's order
    int treeNodes = 0;
    int windows = 0;
    QList<RecordingPrompt::Message> messages;
    QList<RecordingPrompt::Message> questions;
};

// Runs the command in a main window with one document open already.
Run Import(RecordingPrompt& prompt)
{
    MainWindowFixture fixture;
    fixture.NewDocument();
    fixture.main()->mnuCardDav_Click();
    Run run;
    const frmDocument* document = fixture.main()->ActiveForm();
    if (document->m_objFirma) {
        for (const auto& [key, adresse] : document->m_objFirma->m_dicAdressen)
            run.names << adresse->m_dicSpalten.Find(u"Vorname"_qs)->Text() + u' '
                             + adresse->m_dicSpalten.Find(u"Name2"_qs)->Text();
    }
    run.treeNodes = document->trvBaum->Nodes().Count();
    run.windows = int(fixture.main()->MdiArea()->subWindowList().size());
    run.messages = prompt.messages;
    run.questions = prompt.questions;
    return run;
}

CardDavDialogs::Login Login(const QUrl& server, const QString& password = RadicaleServer::Password)
{
    return {server.toString(), RadicaleServer::User, password};
}

QString FailureOf(const std::function<void()>& step)
{
    try {
        step();
    } catch (const Failure& failure) {
        return failure.Description();
    }
    return QString();
}

// Answers every request with a redirect to one address, and counts them.
class Redirector : public QTcpServer
{
public:
    explicit Redirector(const QString& location) : m_location(location)
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { Answer(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    QUrl Address() const { return QUrl(u"http://127.0.0.1:%1/"_qs.arg(serverPort())); }
    int requests = 0;
    QList<QByteArray> authorizations;

private:
    void Answer(QTcpSocket* socket)
    {
        QByteArray& request = m_pending[socket];
        request += socket->readAll();
        const qsizetype end = request.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        qsizetype length = 0;
        for (const QByteArray& line : request.left(end).split('\n')) {
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
            if (line.toLower().startsWith("authorization:"))
                authorizations << line.trimmed();
        }
        if (request.size() < end + 4 + length)
            return;
        m_pending.remove(socket);
        ++requests;
        socket->write("HTTP/1.1 301 Moved Permanently\r\nLocation: " + m_location.toUtf8()
                      + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        socket->disconnectFromHost();
    }

    QString m_location;
    QHash<QTcpSocket*, QByteArray> m_pending;
};

const QString Note = u"NOTE:"_qs + QString(u'x').repeated(70) + u"\r\n"_qs;

}

class TestCardDav : public QObject
{
    Q_OBJECT

private:
    RadicaleServer m_server;
    QMap<QString, QByteArray> m_storage;

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        if (const QString missing = RadicaleServer::Missing(); !missing.isEmpty())
            QSKIP(qPrintable(missing));
        // A card in both books; a group, which is no contact; the first book
        // the larger one by its notes.
        m_server.AddBook(u"kontakte"_qs, u"Kontakte"_qs,
                         {TestCard(u"uid-zoe"_qs, u"Zoe"_qs, u"Zander"_qs, Note.repeated(40)),
                          TestCard(u"uid-bert"_qs, u"Bert"_qs, u"Berger"_qs, Note.repeated(40)),
                          "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:uid-gruppe\r\nN:Freunde;;;;\r\nFN:Freunde\r\n"
                          "X-ADDRESSBOOKSERVER-KIND:group\r\nEND:VCARD\r\n"});
        m_server.AddBook(u"familie"_qs, u"Familie"_qs,
                         {TestCard(u"uid-bert"_qs, u"Bert"_qs, u"Berger"_qs),
                          TestCard(u"uid-anna"_qs, u"Anna"_qs, u"Adler"_qs, u"TEL;TYPE=WORK:0221 1\r\n"_qs)});
        QVERIFY2(m_server.Start(), qPrintable(m_server.Error()));
        m_storage = m_server.Storage();
        QCOMPARE(m_storage.size(), 7);
    }

    // What the server keeps is read, never written.
    void cleanupTestCase()
    {
        if (!m_storage.isEmpty())
            QCOMPARE(m_server.Storage(), m_storage);
        m_server.Stop();
    }

    void cleanup()
    {
        DavConnection::SetResponseLimit(0);
        QSettings(u"Zidevavi"_qs, u"Zidevavi"_qs).clear();
    }

    void addressesAreCheckedBeforeAnythingIsSent_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("address"); // empty when refused
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<bool>("unencrypted");
        QTest::newRow("bare name gets https") << u"cloud.example.de"_qs << u"https://cloud.example.de/"_qs << QString()
                                              << false;
        QTest::newRow("user and password in the address dropped")
            << u"https://anna:geheim@cloud.example.de/remote.php/dav"_qs
            << u"https://cloud.example.de/remote.php/dav"_qs << QString() << false;
        QTest::newRow("http to another machine") << u"http://nas.fritz.box:5232"_qs << u"http://nas.fritz.box:5232/"_qs
                                                 << QString() << true;
        QTest::newRow("http to this machine") << u"http://localhost:5232/"_qs << u"http://localhost:5232/"_qs
                                              << QString() << false;
        QTest::newRow("http to the loopback address") << u"http://127.0.0.1:5232/"_qs << u"http://127.0.0.1:5232/"_qs
                                                      << QString() << false;
        QTest::newRow("Google") << u"https://www.googleapis.com/carddav/v1/principals/a@gmail.com/lists/default/"_qs
                                << QString() << u"Google verlangt dafür eine Anmeldung im Browser"_qs << false;
        QTest::newRow("Google's own domain") << u"google.com"_qs << QString() << u"als vCard oder als Outlook-CSV"_qs
                                             << false;
        QTest::newRow("not a web address") << u"ftp://example.de"_qs << QString() << u"keine Server-Adresse"_qs
                                           << false;
    }

    void addressesAreCheckedBeforeAnythingIsSent()
    {
        QFETCH(QString, typed);
        QFETCH(QString, address);
        QFETCH(QString, refusal);
        QFETCH(bool, unencrypted);
        QUrl url;
        const QString failure = FailureOf([&] { url = CardDavAddress(typed); });
        if (address.isEmpty()) {
            QVERIFY2(failure.contains(refusal), qPrintable(failure));
            return;
        }
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(url.toString(), address);
        QCOMPARE(IsUnencryptedToOtherMachine(url), unencrypted);
    }

    void requestFailuresAreDescribed_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no such server") << int(QNetworkReply::HostNotFoundError) << 0
                                        << u"Der Server „cloud.example.de“ wurde nicht gefunden"_qs;
        QTest::newRow("refused") << int(QNetworkReply::ConnectionRefusedError) << 0
                                 << u"„cloud.example.de:8443“ antwortet nicht: Die Verbindung wurde abgewiesen"_qs;
        QTest::newRow("no answer") << int(QNetworkReply::TimeoutError) << 0 << u"30 Sekunden lang kam keine Antwort"_qs;
        QTest::newRow("wrong password") << int(QNetworkReply::AuthenticationRequiredError) << 401
                                        << u"hat die Anmeldung abgelehnt (401 Unauthorized)"_qs;
        QTest::newRow("forbidden") << int(QNetworkReply::ContentAccessDenied) << 403
                                   << u"hat die Anmeldung abgelehnt (403 Unauthorized)"_qs;
        QTest::newRow("server error") << int(QNetworkReply::InternalServerError) << 503
                                      << u"meldet einen Fehler: 503 Unauthorized"_qs;
    }

    void requestFailuresAreDescribed()
    {
        QFETCH(int, error);
        QFETCH(int, status);
        QFETCH(QString, expected);
        const QUrl url(expected.contains(u":8443"_qs) ? u"https://cloud.example.de:8443/dav"_qs
                                                      : u"https://cloud.example.de/dav"_qs);
        const QString text = DescribeRequestFailure(url, QNetworkReply::NetworkError(error), status,
                                                    u"Unauthorized"_qs, u"Qt"_qs);
        QVERIFY2(text.contains(expected), qPrintable(text));
    }

    // Answers arrive in pieces that may split anything, even a character.
    void cardsAreTakenFromAnswersInAnyPieces_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<int>("piece");
        QTest::addColumn<QStringList>("cards"); // null when the answer is refused
        const QByteArray answer =
            "<?xml version=\"1.0\"?><multistatus xmlns=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:carddav\">"
            "<response><href>/a/1.vcf</href><propstat><prop><C:address-data>BEGIN:VCARD&#13;\nFN:J\xC3\xBCrgen &amp; "
            "Co\nEND:VCARD\n</C:address-data></prop><status>HTTP/1.1 200 OK</status></propstat></response>"
            "<response><href>/a/2.vcf</href><propstat><prop><C:address-data><![CDATA[BEGIN:VCARD\nFN:<Zwei>\nEND:VCARD]]>"
            "</C:address-data></prop></propstat></response></multistatus>";
        const QStringList both{u"BEGIN:VCARD\r\nFN:Jürgen & Co\nEND:VCARD\n"_qs, u"BEGIN:VCARD\nFN:<Zwei>\nEND:VCARD"_qs};
        QTest::newRow("whole") << answer << int(answer.size()) << both;
        QTest::newRow("byte by byte") << answer << 1 << both;
        QTest::newRow("seven bytes") << answer << 7 << both;
        QTest::newRow("cut short") << answer.left(answer.size() - 20) << 64 << QStringList();
        QTest::newRow("not well-formed") << QByteArray(answer).replace("</prop>", "</propp>") << 64 << QStringList();
        QTest::newRow("no WebDAV answer") << QByteArray("<html><body>Anmelden</body></html>") << 64 << QStringList();
    }

    void cardsAreTakenFromAnswersInAnyPieces()
    {
        QFETCH(QByteArray, xml);
        QFETCH(int, piece);
        QFETCH(QStringList, cards);
        QStringList read;
        AddressDataReader reader([&](const QByteArray& card) { read << QString::fromUtf8(card); });
        const QString failure = FailureOf([&] {
            for (qsizetype at = 0; at < xml.size(); at += piece)
                reader.AddData(xml.mid(at, piece));
            reader.Finish();
        });
        if (cards.isEmpty()) {
            QVERIFY(!failure.isEmpty());
            return;
        }
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(read, cards);
    }

    void malformedDiscoveryAnswerIsReported()
    {
        const QString failure = FailureOf([] { ReadMultistatus("<d:multistatus xmlns:d=\"DAV:\"><d:response>"); });
        QVERIFY2(failure.contains(u"kein gültiges XML"_qs), qPrintable(failure));
    }

    // Two books found from the bare address, both ticked; the card in both
    // comes once, the group not at all; server and user are proposed next
    // time, the password is nowhere.
    void booksAreFoundFromTheBareServerAddress()
    {
        RecordingPrompt prompt;
        ScriptedCardDavDialogs dialogs;
        dialogs.login = Login(m_server.Address());
        const Run run = Import(prompt);

        QVERIFY2(run.messages.isEmpty(), qPrintable(run.messages.value(0).prompt));
        QCOMPARE(dialogs.offered.size(), 1);
        QStringList offered;
        for (const CardDavDialogs::Book& book : dialogs.offered[0]) {
            QVERIFY(book.ticked);
            offered << book.name;
        }
        offered.sort();
        QCOMPARE(offered, (QStringList{u"Familie"_qs, u"Kontakte"_qs}));
        QCOMPARE(run.names, (QStringList{u"Anna Adler"_qs, u"Bert Berger"_qs, u"Zoe Zander"_qs}));
        QCOMPARE(run.treeNodes, 4);
        QCOMPARE(dialogs.openProgressWindows, 0);

        ScriptedCardDavDialogs again;
        RecordingPrompt secondPrompt;
        Import(secondPrompt);
        QCOMPARE(again.proposed.value(0).server, m_server.Address().toString());
        QCOMPARE(again.proposed.value(0).user, RadicaleServer::User);
        QVERIFY(again.proposed.value(0).password.isEmpty());
        QSettings settings(u"Zidevavi"_qs, u"Zidevavi"_qs);
        settings.sync();
        QFile file(settings.fileName());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray stored = file.readAll();
        QVERIFY(stored.contains("anna"));
        QVERIFY(!stored.contains(RadicaleServer::Password.toUtf8()));
    }

    void aBookAddressIsTakenWithoutAsking()
    {
        RecordingPrompt prompt;
        ScriptedCardDavDialogs dialogs;
        dialogs.login = Login(m_server.BookAddress(u"familie"_qs));
        const Run run = Import(prompt);
        QVERIFY(run.messages.isEmpty());
        QVERIFY(dialogs.offered.isEmpty());
        QCOMPARE(run.names, (QStringList{u"Anna Adler"_qs, u"Bert Berger"_qs}));
    }

    // Here the one too large for the limit; the other is imported first,
    // then the failing one is named.
    void aBookThatFailsIsNamedAfterTheOthersAreImported()
    {
        DavConnection::SetResponseLimit(6000);
        RecordingPrompt prompt;
        ScriptedCardDavDialogs dialogs;
        dialogs.login = Login(m_server.Address());
        const Run run = Import(prompt);
        QCOMPARE(run.names, (QStringList{u"Anna Adler"_qs, u"Bert Berger"_qs}));
        QCOMPARE(run.messages.size(), 1);
        const QString& text = run.messages[0].prompt;
        QVERIFY2(text.contains(u"„Kontakte“"_qs) && text.contains(u"größer als"_qs), qPrintable(text));
        QVERIFY(!text.contains(u"„Familie“"_qs));
    }

    // A redirect to another host name (here: the same server as
    // "localhost") gets no password, so the server refuses; a redirect
    // that never ends is given up after five.
    void redirectsAreFollowedWithCare_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<int>("requests");
        QTest::addColumn<QString>("expected");
        QTest::newRow("to another host") << u"http://localhost:%1/"_qs << 1 << u"hat die Anmeldung abgelehnt (401"_qs;
        QTest::newRow("in a circle") << u"/.well-known/carddav"_qs << 6 << u"mehr als 5-mal weiter"_qs;
    }

    void redirectsAreFollowedWithCare()
    {
        QFETCH(QString, location);
        QFETCH(int, requests);
        QFETCH(QString, expected);
        Redirector redirector(location.contains(u"%1"_qs) ? location.arg(m_server.Address().port()) : location);
        RecordingPrompt prompt;
        ScriptedCardDavDialogs dialogs;
        dialogs.login = Login(redirector.Address());
        const Run run = Import(prompt);
        QCOMPARE(run.messages.size(), 1);
        QVERIFY2(run.messages[0].prompt.contains(expected), qPrintable(run.messages[0].prompt));
        QCOMPARE(redirector.requests, requests);
        QCOMPARE(redirector.authorizations.size(), requests);
        QCOMPARE(run.treeNodes, 0);
    }

    void failuresAreReportedAndLeaveTheWindowEmpty_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("expected");
        QTest::newRow("wrong password") << QString() << u"falsch"_qs << u"hat die Anmeldung abgelehnt (401"_qs;
        QTest::newRow("stopped server") << u"http://127.0.0.1:%1/"_qs << RadicaleServer::Password
                                        << u"Die Verbindung wurde abgewiesen"_qs;
        QTest::newRow("no address book there") << u"nichts"_qs << RadicaleServer::Password
                                               << u"kein CardDAV-Server"_qs;
        QTest::newRow("Google") << u"https://www.googleapis.com/carddav/v1/principals/"_qs << RadicaleServer::Password
                                << u"contacts.google.com"_qs;
    }

    void failuresAreReportedAndLeaveTheWindowEmpty()
    {
        QFETCH(QString, server);
        QFETCH(QString, password);
        QFETCH(QString, expected);
        QUrl address = m_server.Address();
        if (server == u"nichts"_qs) {
            address = m_server.BookAddress(server);
        } else if (server.contains(u"%1"_qs)) {
            QTcpServer unused;
            unused.listen(QHostAddress::LocalHost, 0);
            address = QUrl(server.arg(unused.serverPort()));
        } else if (!server.isEmpty()) {
            address = QUrl(server);
        }
        RecordingPrompt prompt;
        ScriptedCardDavDialogs dialogs;
        dialogs.login = Login(address, password);
        const Run run = Import(prompt);
        QCOMPARE(run.messages.size(), 1);
        QCOMPARE(run.messages[0].title, u"Fehler in frmDocument.LoadCardDav"_qs);
        QVERIFY2(run.messages[0].prompt.contains(expected), qPrintable(run.messages[0].prompt));
        QVERIFY(!run.messages[0].prompt.contains(RadicaleServer::Password));
        QCOMPARE(run.windows, 2);
        QCOMPARE(run.treeNodes, 0);
        QCOMPARE(dialogs.openProgressWindows, 0);
    }

    void cancelLeavesTheWindowEmpty_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("sign-in") << u"sign-in"_qs;
        QTest::newRow("while looking for books") << u"gesucht"_qs;
        QTest::newRow("choice of books") << u"choice"_qs;
        QTest::newRow("while reading a book") << u"„Familie“ wird gelesen"_qs;
    }

    void cancelLeavesTheWindowEmpty()
    {
        QFETCH(QString, where);
        RecordingPrompt prompt;
        ScriptedCardDavDialogs dialogs;
        if (where != u"sign-in"_qs)
            dialogs.login = Login(m_server.Address());
        dialogs.cancelPick = where == u"choice"_qs;
        dialogs.untick = {u"Kontakte"_qs};
        if (!dialogs.cancelPick)
            dialogs.cancelWhenProgressSays = where;
        const Run run = Import(prompt);
        QVERIFY(run.messages.isEmpty());
        QCOMPARE(run.windows, 2);
        QCOMPARE(run.treeNodes, 0);
        QCOMPARE(dialogs.openProgressWindows, 0);
    }

    // Asked before anything is sent; no is the end. The proxy only makes
    // sure nothing would leave this machine if it were sent.
    void unencryptedAddressIsAskedAboutFirst()
    {
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, u"127.0.0.1"_qs, 9));
        RecordingPrompt prompt;
        ScriptedCardDavDialogs dialogs;
        dialogs.login = Login(QUrl(u"http://cloud.example.invalid/remote.php/dav"_qs));
        const Run run = Import(prompt);
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        QCOMPARE(run.questions.size(), 1);
        QVERIFY2(run.questions[0].prompt.contains(u"unverschlüsselt"_qs), qPrintable(run.questions[0].prompt));
        QVERIFY(run.messages.isEmpty());
        QVERIFY(dialogs.progressTexts.isEmpty());
        QCOMPARE(run.treeNodes, 0);
    }

    // No: nothing imported, nothing kept. Yes: imported, and not asked
    // again. A new certificate later: refused with a warning.
    void untrustedCertificateIsAskedAboutAndRemembered()
    {
        RadicaleServer server(RadicaleServer::Transport::Https);
        server.AddBook(u"kontakte"_qs, u"Kontakte"_qs, {TestCard(u"uid-1"_qs, u"Eva"_qs, u"Ernst"_qs)});
        QVERIFY2(server.Start(), qPrintable(server.Error()));
        const QString fingerprint = server.Fingerprint();
        QVERIFY(!fingerprint.isEmpty());
        ScriptedCardDavDialogs dialogs;
        dialogs.login = Login(server.Address());

        RecordingPrompt declined;
        Run run = Import(declined);
        QCOMPARE(run.questions.size(), 1);
        QVERIFY2(run.questions[0].prompt.contains(fingerprint), qPrintable(run.questions[0].prompt));
        QVERIFY(run.messages.isEmpty());
        QCOMPARE(run.treeNodes, 0);

        RecordingPrompt trusted;
        trusted.yesNoAnswers.enqueue(true);
        run = Import(trusted);
        QCOMPARE(run.questions.size(), 1);
        QVERIFY(run.messages.isEmpty());
        QCOMPARE(run.names, QStringList{u"Eva Ernst"_qs});

        RecordingPrompt known;
        run = Import(known);
        QVERIFY(run.questions.isEmpty());
        QCOMPARE(run.names, QStringList{u"Eva Ernst"_qs});

        server.Stop();
        QVERIFY(server.MakeCertificate());
        QVERIFY2(server.Start(), qPrintable(server.Error()));
        QCOMPARE(server.Address(), QUrl(dialogs.login->server));
        RecordingPrompt changed;
        run = Import(changed);
        QVERIFY(run.questions.isEmpty());
        QCOMPARE(run.messages.size(), 1);
        QVERIFY2(run.messages[0].prompt.contains(u"anderes Zertifikat"_qs) && run.messages[0].prompt.contains(fingerprint),
                 qPrintable(run.messages[0].prompt));
        QCOMPARE(run.treeNodes, 0);
        server.Stop();
    }
};

ZIDEVAVI_TEST_MAIN(TestCardDav)
#include "tst_carddav.moc"
