#include "platform/linux/DesktopDocumentOpener.h"

#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QTest>

// Stands in for the desktop's handlers, so that nothing is really opened.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;

public Q_SLOTS:
    void catchUrl(const QUrl& url) { urls.append(url); }
};

class TestDocumentOpener : public QObject
{
    Q_OBJECT

private:
    UrlCatcher m_catcher;

private Q_SLOTS:
    void initTestCase()
    {
        for (const char* scheme : {"file", "http", "https", "mailto"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &m_catcher, "catchUrl");
    }

    void cleanupTestCase()
    {
        for (const char* scheme : {"file", "http", "https", "mailto"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

    void init() { m_catcher.urls.clear(); }

    void targets_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QUrl>("url");
        QTest::newRow("help page")
            << "/usr/share/verbarium/Help/verbarium1.htm"
            << QUrl(QStringLiteral("file:///usr/share/verbarium/Help/verbarium1.htm"));
        QTest::newRow("space in path")
            << "/home/ann/My Words/help.htm"
            << QUrl(QStringLiteral("file:///home/ann/My%20Words/help.htm"));
        QTest::newRow("hash in path")
            << "/home/ann/C#/help.htm"
            << QUrl::fromLocalFile(QStringLiteral("/home/ann/C#/help.htm"));
        QTest::newRow("Cyrillic path")
            << "/home/анна/справка.htm"
            << QUrl::fromLocalFile(QStringLiteral("/home/анна/справка.htm"));
        QTest::newRow("relative path")
            << "Help/verbarium2.htm"
            << QUrl::fromLocalFile(QDir::current().filePath(QStringLiteral("Help/verbarium2.htm")));
        QTest::newRow("http") << "http://www.example.com/verbarium"
                              << QUrl(QStringLiteral("http://www.example.com/verbarium"));
        QTest::newRow("https") << "https://www.example.com/?a=b"
                               << QUrl(QStringLiteral("https://www.example.com/?a=b"));
        QTest::newRow("mailto") << "mailto:author@example.com"
                                << QUrl(QStringLiteral("mailto:author@example.com"));
        QTest::newRow("mailto upper case")
            << "MAILTO:author@example.com" << QUrl(QStringLiteral("mailto:author@example.com"));
        QTest::newRow("file URL") << "file:///tmp/a.htm"
                                  << QUrl(QStringLiteral("file:///tmp/a.htm"));
        QTest::newRow("colon in a file name")
            << "/tmp/x:y.htm" << QUrl::fromLocalFile(QStringLiteral("/tmp/x:y.htm"));
    }

    void targets()
    {
        QFETCH(QString, target);
        QFETCH(QUrl, url);
        DesktopDocumentOpener opener;
        opener.open(target);
        QCOMPARE(m_catcher.urls, QList<QUrl>{url});
    }

    void emptyTargetOpensNothing()
    {
        DesktopDocumentOpener opener;
        opener.open(QString());
        QVERIFY(m_catcher.urls.isEmpty());
    }
};

QTEST_MAIN(TestDocumentOpener)

#include "tst_documentopener.moc"
