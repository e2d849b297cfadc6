#include "admin/carry_over/asking_listener.h"

#include "core/messages/dialogs.h"

namespace kavrel::carry_over {

bool AskingListener::askStop(const QString& message) {
    MsgUyar(message);
    return MsgSor("İşlemi sonlandırmak istiyor musunuz?");
}

bool AskingListener::ask(const QString& question) { return MsgSor(question); }

void AskingListener::tell(const QString& text) { MsgUyar(text); }

} // namespace kavrel::carry_over
