#include "shell/main_window/command_server.h"

#include "core/messages/dialogs.h"
#include "core/screens/dispatcher.h"
#include "core/screens/form_making.h"
#include "core/screens/form_registry.h"
#include "core/session/session.h"
#include "core/settings/settings.h"
#include "core/text/text.h"
#include "forms/cards/card_form.h"
#include "shell/menu/menu_library.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>
#include <QtEndian>

namespace kavrel {
namespace {

constexpr qint32 CommandCode = 32494, Accepted = 0, Ignored = -1;
constexpr qint64 HeaderSize = 8, TextOffset = 4, LongestBlock = 1024;

QMap<QString, QString> itemsOf(const QByteArray& block) {
    const QByteArray bytes = block.mid(TextOffset);
    const QString text = QStringDecoder(QStringDecoder::Utf16LE)(bytes);
    QMap<QString, QString> items;
    for (const QString& item : SplitDelimited(u',', text.section(QChar::Null, 0, 0)))
        items.insert(item.trimmed().section(u':', 0, 0), item.trimmed().section(u':', 1));
    return items;
}

void showDocument(TfrmUpKartForm& card, int receiptId) {
    const bool isDocument = card.qryMaster.has("RECEIPTID");
    if (isDocument)
        reopenList(card, {"RECEIPTID = :REFID"}, "REFID", receiptId);
    if (!isDocument || card.qryMasterList.IsEmpty())
        MessageAbort("Kayıt Bulunamadı. Veri bütünlüğünde bir sorun olabilir.");
    card.btnDetayAcClick();
}

void openScreen(int formCode, int receiptId) {
    const MenuItem* entry = formCode > 0 ? mnuMenu().find(GetFormName(formCode)) : nullptr;
    if (!entry || !isFormRegistered(formClassOf(*entry)))
        return;
    ExecuteMenu(*entry);
    Form* opened = dispatcher().lastOpened;
    if (!opened)
        return;
    opened->widget()->window()->raise();
    opened->widget()->window()->activateWindow();
    if (auto* card = dynamic_cast<TfrmUpKartForm*>(opened); card && receiptId > 0)
        showDocument(*card, receiptId);
}

qint32 WMCopyData(qint32 code, const QByteArray& block) {
    const QMap<QString, QString> items = itemsOf(block);
    if (code != CommandCode || !items.contains("/Module"))
        return Ignored;
    // Never in the middle of a save, or below a dialog.
    whenIdle([items] { openScreen(items["/Module"].toInt(), items["/RefID"].toInt()); });
    return Accepted;
}

void answerWhenComplete(QLocalSocket& caller) {
    const QByteArray header = caller.peek(HeaderSize);
    if (header.size() < HeaderSize)
        return;
    const qint64 size = std::clamp<qint64>(qFromLittleEndian<qint32>(header.data() + 4), 0, LongestBlock);
    if (caller.bytesAvailable() < HeaderSize + size)
        return;
    const QByteArray block = caller.read(HeaderSize + size).mid(HeaderSize);
    const qint32 result = qToLittleEndian(WMCopyData(qFromLittleEndian<qint32>(header.data()), block));
    caller.write(reinterpret_cast<const char*>(&result), sizeof result);
    caller.flush();
    caller.disconnectFromServer();
}

bool isServed() {
    constexpr int Patience = 100;
    QLocalSocket probe;
    probe.connectToServer(commandSocketPath());
    return probe.waitForConnected(Patience);
}

} // namespace

QString commandSocketPath() { return GetAppDir() + session().ProgramName.toLower() + ".socket"; }

CommandServer::CommandServer() : server(std::make_unique<QLocalServer>()) {
    if (isServed())
        return;
    QObject::connect(server.get(), &QLocalServer::newConnection, [this] {
        while (QLocalSocket* caller = server->nextPendingConnection()) {
            QObject::connect(caller, &QLocalSocket::readyRead, [caller] { answerWhenComplete(*caller); });
            QObject::connect(caller, &QLocalSocket::disconnected, caller, &QObject::deleteLater);
        }
    });
    QLocalServer::removeServer(commandSocketPath());
    server->setSocketOptions(QLocalServer::UserAccessOption);
    server->listen(commandSocketPath());
}

CommandServer::~CommandServer() = default;

} // namespace kavrel
