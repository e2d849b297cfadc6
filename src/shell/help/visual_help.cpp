#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "forms/cards/card_form.h"
#include "platform/os/paths.h"
#include "platform/os/programs.h"

namespace kavrel {

/// Help questions with their answers, each with a page of the video folder.
class TfrmVisualHelp final : public TfrmUpKartForm {
    void define() override {
        Caption = "Görsel Yardım Penceresi";
        master({.table = "VHELP", .key = "VHELPID"});
        group("Kart Bilgileri", Edit{"VHELPNO", "Yardım No"}, Edit{"VHELPNAME", "Yardım Adı"});
        group("Soru - Cevap", Edit{"QUESTION", "Soru ?"}, Edit{"ANSWER", "Cevap"});
        group("Video Görüntüsü", Edit{"VIDEONAME", "Video Dosyası"}.onButton([this] { chooseVideo(); }),
              Button{"btnOynat", "Oynat", [this] { play(); }}.icon("run"));
        page("Açıklamalar", Memo{"COMMENTS"});
        list({"VHELPNO", "QUESTION", "ANSWER", "VIDEONAME", Column{"VHELPID", "Yardım ID"}.hidden()});
    }

    void chooseVideo() {
        if (!qryMaster.editing())
            return;
        const QString file =
            dialogs().chooseFile({.filter = "Video Dosyaları (*.htm);;Tüm Dosyalar (*)", .path = session().VideoPath});
        if (!file.isEmpty())
            qryMaster["VIDEONAME"] = fileNameOf(file);
    }

    void play() {
        const QString name = qryMaster["VIDEONAME"].AsString();
        const QString page = session().VideoPath + (name.isEmpty() ? name : safeFileName(name));
        if (!openWithDesktop(page))
            MsgUyar("Dosya açılamadı: " + page);
    }
};

const RegisterForm<TfrmVisualHelp> visualHelp{"TfrmVisualHelp"};

} // namespace kavrel
