#include "Input.h"

#include "Utf8.h"

#include <Engine.h>

#include <QFile>

#include <string_view>
#include <unistd.h>

namespace Command {

namespace {

std::string Describe(const QString& path)
{
    return path == StandardInput ? std::string("standard input") : path.toStdString();
}

}  // namespace

std::u16string ReadData(const QString& path)
{
    QFile file;
    bool opened;
    if (path == StandardInput) {
        opened = file.open(STDIN_FILENO, QIODevice::ReadOnly, QFileDevice::DontCloseHandle);
    } else {
        file.setFileName(path);
        opened = file.open(QIODevice::ReadOnly);
    }
    if (!opened)
        throw InputError("cannot open " + Describe(path) + ": " + file.errorString().toStdString());
    // A file that opens can still fail to read (a folder does).
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw InputError("cannot read " + Describe(path) + ": " + file.errorString().toStdString());

    std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (const auto bad = FirstInvalidUtf8(text))
        throw InputError(Describe(path) + " is not UTF-8: invalid byte at offset " + std::to_string(*bad));
    // Editors on some systems begin UTF-8 files with a byte order mark; it is
    // no part of the data.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    const QString decoded = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    return Engine::OneLine(
        std::u16string_view(reinterpret_cast<const char16_t*>(decoded.utf16()), static_cast<std::size_t>(decoded.size())));
}

}  // namespace Command
