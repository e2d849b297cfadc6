#include "forms/dialogs/report_name_dialog.h"

#include "forms/base/data_form.h"
#include "platform/os/paths.h"

namespace kavrel {
namespace {

class TfrmReportName final : public TfrmupDBForm {
public:
    TupMemoryData& tmpData =
        add<TupMemoryData>("tmpData").with({{"REPORTNAME", ftWideString, 50}, {"REPORTCAPTION", ftWideString, 100}});

private:
    void define() override {
        Caption = "Rapor Bilgileri Giriniz";
        Tag = 0;
        const auto check = [this] {
            if (!BosKontrol(tmpData))
                throw Abort();
        };
        layout({
            Fields{Edit{"REPORTNAME", "Rapor Adı"}.required().width(40), Edit{"REPORTCAPTION", "Rapor Başlığı"}}.on(
                tmpData),
            Buttons{OkButton{check}, CancelButton{}},
        });
    }
};

} // namespace

std::optional<ReportNames> askReportNames(const ReportNames& proposed) {
    const auto dialog = makeForm<TfrmReportName>();
    DataSet& names = dialog->tmpData;
    names.Append();
    names["REPORTNAME"] = proposed.fileName;
    names["REPORTCAPTION"] = proposed.title;
    if (dialog->ShowModal() != mrOk)
        return {};
    const QString file = safeFileName(names["REPORTNAME"].AsString().trimmed());
    return ReportNames{file.endsWith(".fr3", Qt::CaseInsensitive) ? file : file + ".fr3",
                       names["REPORTCAPTION"].AsString()};
}

} // namespace kavrel
