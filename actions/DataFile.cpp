#include "actions/DataFile.h"


#include "datainput/Input.h"

#include <QMessageBox>
#include <QMetaObject>
#include <QWidget>

#include <new>

namespace {

// The command's one-line clause as a sentence for a message box.
QString Sentence(const char* clause)
{
    QString text = QString::fromUtf8(clause);
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    if (!text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    return text;
}

}  // namespace

bool ReplaceTextUndoably(QWidget& box, const QString& text)
{
    // Found by name, so that any box that offers it will do; not setText(),
    // which forgets the undo history.
    return QMetaObject::invokeMethod(&box, "replaceAll", Q_ARG(QString, text));
}

QString OpenDataFile(QWidget& box, const QString& path)
{
    QString text;
    try {
        // Regular files alone: anything else may keep the window waiting for good.
        text = QString::fromStdU16String(
            Command::ReadData(path, Command::ReadOptions{Command::Sources::RegularFilesOnly, {}}));
    } catch (const Command::InputError& e) {
        return Sentence(e.what());
    } catch (const Command::InputTooLarge& e) {
        return Sentence(e.what());
    } catch (const std::bad_alloc&) {
        return QObject::tr("There was not enough memory to read %1.").arg(QString::fromStdString(Command::DataName(path)));
    }
    if (!ReplaceTextUndoably(box, text))
        return QObject::tr("The box %1 cannot take a file.").arg(box.objectName());
    return {};
}

void OpenDataFileOrSayWhy(QWidget& box, const QString& path)
{
    const QString refusal = OpenDataFile(box, path);
    if (!refusal.isEmpty())
        QMessageBox::warning(box.window(), box.window()->windowTitle(),
                             QObject::tr("%1\n\nData keeps its text.").arg(refusal));
}
