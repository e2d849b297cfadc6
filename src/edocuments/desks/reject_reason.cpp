#include "edocuments/desks/reject_reason.h"

#include "platform/data/memory_data.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

constexpr int Reject = 0, Return = 1;

/// Why a document goes back to its sender, and whether it is rejected or returned.
class TfrmRedSebep final : public Form {
public:
    TupMemoryData& tmpSebep =
        add<TupMemoryData>("tmpSebep").with({{"SECIM", ftInteger}, {"EditAciklama", ftWideString, 250}});

private:
    void define() override {
        Caption = "Belgeyi Reddetme Sebebi";
        layout({
            Fields{Radio{"SECIM", "", {{Reject, "Belgeyi Reddet"}, {Return, "Belgeyi İade et"}}}.named("radioRed"),
                   Edit{"EditAciklama", "Açıklama"}.width(50).named("EditAciklama")}
                .on(tmpSebep),
            Buttons{OkButton{}, CancelButton{}.result(mrNo)},
        });
        tmpSebep["SECIM"].OnChange += [this](Field& choice) {
            get<CustomEdit>("EditAciklama").Caption =
                choice.AsInteger() == Reject ? "Reddetme Nedenini yazınız" : "İade Nedenini yazınız";
        };
    }

    void FormShow() override {
        Form::FormShow();
        tmpSebep.CloseOpen();
        tmpSebep.Append();
        tmpSebep["SECIM"] = Reject;
        // The label names the reason once the user picks what is done with the document.
        get<CustomEdit>("EditAciklama").Caption = "Açıklama";
    }
};

} // namespace

std::optional<RejectReason> RedSebebiSor() {
    const auto dialog = makeForm<TfrmRedSebep>();
    if (dialog->ShowModal() != mrOk)
        return {};
    DataSet& reason = dialog->tmpSebep;
    reason.CheckBrowseMode();
    const QString text = reason["EditAciklama"].AsString();
    if (text.trimmed().isEmpty())
        return {};
    return RejectReason{text, reason["SECIM"].AsInteger() == Reject ? "SATIS" : "IADE"};
}

} // namespace kavrel
