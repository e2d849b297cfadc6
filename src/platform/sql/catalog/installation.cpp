#include "platform/sql/catalog/installation.h"

#include "platform/os/files.h"
#include "platform/sql/compiler/compiler.h"
#include "platform/sql/server/link.h"

namespace kavrel::sql {
namespace {

const QString& installationScript() {
    static const QString script = supportScript() + ";\n" +
                                  QString::fromUtf8(readFile(":/platform/sql/catalog/catalog.sql") +
                                                    readFile(":/platform/sql/catalog/system_views.sql"));
    return script;
}

bool isInstalled(Link& link) {
    const Rows found = link.read("SELECT description FROM pg_description WHERE objoid = to_regnamespace('kavrel')");
    return found.count() == 1 && found.text(0) == installationVersion();
}

} // namespace

QString installationVersion() {
    static const QString version =
        QCryptographicHash::hash(installationScript().toUtf8(), QCryptographicHash::Sha1).toHex();
    return version;
}

void installSupport(Link& link) {
    if (isInstalled(link))
        return;
    link.atomically([&] {
        link.write("SELECT pg_advisory_xact_lock(hashtextextended('installation', 0))");
        if (!isInstalled(link))
            link.script(installationScript() + "COMMENT ON SCHEMA kavrel IS " + quotedText(installationVersion()));
    });
}

} // namespace kavrel::sql
