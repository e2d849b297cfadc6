#include "admin/integrators/view_templates.h"

#include "core/files/files.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"

#include <QRegularExpression>

namespace kavrel {
namespace {

/// The text of the first line that defines the variable.
QString variableOf(const QStringList& lines, const QString& name) {
    static const QRegularExpression markup("<[^>]*>|\t");
    const QString key = u'"' + name + "\">";
    const auto line = std::ranges::find_if(lines, [&](const QString& each) { return each.contains(key); });
    return line == lines.end() ? QString() : QString(*line).remove(markup).trimmed();
}

} // namespace

QList<ViewTemplate> findViewTemplates(const QString& folder) {
    const QString root = nativePath(folder);
    QList<ViewTemplate> found;
    for (const QString& path : FindFilesRecursive(root, "*.xslt")) {
        if ((u'/' + folderOf(path).mid(root.size())).contains("/."))
            continue;
        const QStringList lines = QString::fromUtf8(readFile(path)).split(u'\n');
        const QString fileName = fileNameOf(path), theme = variableOf(lines, "ThemeName");
        found.append({fileName, variableOf(lines, "xsltType"), theme.isEmpty() ? themeOfFileName(fileName) : theme,
                      QByteArray::fromBase64(variableOf(lines, "preViewImg").toLatin1())});
    }
    return found;
}

QString themeOfFileName(const QString& fileName) {
    const auto mentions = [&](const char* word) { return fileName.contains(word, Qt::CaseInsensitive); };
    const QString suffix = !mentions("fatura")  ? ""
                           : mentions("earsiv") ? " (e-Arşiv)"
                           : mentions("export") ? " (e-İhracat)"
                                                : " (Fatura)";
    const QStringList parts = fileName.split(u'.');
    const int position = suffix.isEmpty() ? 3 : 4;
    return (parts.size() > position ? parts[position - 1] : parts.value(parts.size() - 2) + " - Standart") + suffix;
}

} // namespace kavrel
