// Opens a KVTML file with KDE's reader and prints what it found, one line
// each, fields separated by tabs (tab, line feed, carriage return and
// backslash escaped as \t, \n, \r, \\):
//   lesson <name>          for every lesson (the root's first), nested ones
//                          after their parent
//   word <lesson> <original> <translation> <pronunciation>
// Exit status 1 when the reader refuses the file.
#include <KEduVocDocument>
#include <KEduVocExpression>
#include <KEduVocLesson>
#include <KEduVocTranslation>

#include <QCoreApplication>
#include <QUrl>

#include <cstdio>

namespace {

QString escaped(QString text)
{
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char('\t'), QLatin1String("\\t"));
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    text.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    return text;
}

void print(const QStringList& fields)
{
    QStringList out;
    for (const QString& f : fields)
        out.append(escaped(f));
    std::fputs(out.join(QLatin1Char('\t')).toUtf8().append('\n').constData(), stdout);
}

void printLesson(KEduVocContainer* lesson)
{
    print({QStringLiteral("lesson"), lesson->name()});
    for (KEduVocExpression* entry : lesson->entries(KEduVocContainer::NotRecursive)) {
        KEduVocTranslation* original = entry->translation(0);
        KEduVocTranslation* translation = entry->translation(1);
        print({QStringLiteral("word"), lesson->name(), original ? original->text() : QString(),
               translation ? translation->text() : QString(),
               original ? original->pronunciation() : QString()});
    }
    for (KEduVocContainer* child : lesson->childContainers())
        printLesson(child);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: kvtml-kde-reader FILE.kvtml\n", stderr);
        return 2;
    }
    KEduVocDocument document;
    const int rc = document.open(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[1])),
                                 KEduVocDocument::FileOpenReadOnly);
    if (rc != KEduVocDocument::NoError) {
        std::fprintf(stderr, "not opened: %s\n",
                     KEduVocDocument::errorDescription(rc).toUtf8().constData());
        return 1;
    }
    print({QStringLiteral("title"), document.title()});
    // The root lesson holds the words of no lesson, and the lessons.
    printLesson(document.lesson());
    return 0;
}
