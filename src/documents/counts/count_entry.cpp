#include "documents/counts/count_entry.h"

#include "core/messages/dialogs.h"
#include "core/screens/dispatcher.h"
#include "forms/base/data_form.h"
#include "platform/data/memory_data.h"

namespace kavrel {
namespace {

const QStringList copied = {"ITEMNO",  "STOCKID",       "STOCKNO", "STOCKNAME", "GRADEID",    "GRADENAME",
                            "DEPOTID", "QUANTITYCOUNT", "LOTNO",   "OPPLOTNO",  "STOCKLOTSID"};

/// "Sayım Giriş": the lot number finds the line, and what is typed becomes its count.
class TfrmStokSayimGir final : public TfrmupDBForm {
public:
    DataSet* lines = nullptr;
    TupMemoryData& tmpEntry = add<TupMemoryData>("tmpEntry")
                                  .with({{"ITEMNO", ftInteger},
                                         {"STOCKID", ftInteger},
                                         {"STOCKNO", ftWideString, 30},
                                         {"STOCKNAME", ftWideString, 100},
                                         {"GRADEID", ftInteger},
                                         {"GRADENAME", ftWideString, 150},
                                         {"DEPOTID", ftInteger},
                                         {"QUANTITYCOUNT", ftFloat, 0, "Sayım Miktarı"},
                                         {"QREM", ftFloat, 0, "Eldeki Miktar"},
                                         {"LOTNO", ftWideString, 30},
                                         {"OPPLOTNO", ftWideString, 30},
                                         {"STOCKLOTSID", ftInteger},
                                         {"BATCHNO", ftWideString, 30, "Ana Parti No"}});
    TupMemoryData& tmpLines = add<TupMemoryData>("tmpLines");

    void open(DataSet& countLines) {
        lines = &countLines;
        const KeepPosition kept(countLines);
        tmpLines.LoadFromDataSet(countLines);
        tmpLines.setSort("LOTNO");
        tmpLines.First();
    }

private:
    bool filling = false;

    void define() override {
        Caption = "Sayım Giriş";
        WindowSize = {900, 560};
        tmpEntry.calculated("QBAKIYE", ftFloat).DisplayLabel = "Giriş/Çıkış Miktar";
        tmpEntry.OnCalcFields +=
            [this] { tmpEntry["QBAKIYE"] = tmpEntry["QUANTITYCOUNT"].AsFloat() - tmpEntry["QREM"].AsFloat(); };
        tmpEntry.Open();
        tmpEntry.Append();
        tmpEntry["LOTNO"].OnChange += [this] { lotTyped(); };
        layout({
            Columns{Fields{Edit{"LOTNO", "Lot No"}.named("edtLOTNO"), Edit{"STOCKNO", "Stok No"}.readOnly(),
                           Edit{"STOCKNAME", "Stok Adı"}.readOnly(), Edit{"BATCHNO", "Ana Parti No"}.readOnly()},
                    Fields{Number{"QUANTITYCOUNT", "Sayım Miktarı"}.readOnly(),
                           Number{"QREM", "Eldeki Miktar"}.named("edtQREM"),
                           Number{"QBAKIYE", "Giriş/Çıkış Miktar"}.readOnly()}}
                .on(tmpEntry),
            Grid{tmpLines,
                 {{"LOTNO", "Lot No"},
                  {"STOCKNO", "Stok No"},
                  {"STOCKNAME", "Stok Adı"},
                  {"QUANTITYCOUNT", "Sayım Miktarı"},
                  {"QREM", "Eldeki Miktar"}}}
                .readOnly()
                .onDblClick([this] { takeLine(); })
                .named("dbgLines"),
            Buttons{Button{"btnAktar", "Aktar (F7)", [this] { transfer(); }}.shortcut("F7").primary(),
                    CancelButton{"Kapat"}},
        });
    }

    void copyLine(const DataSet& from) {
        for (const QString& name : copied)
            tmpEntry[name] = from[name].value();
    }

    void takeLine() {
        const Override busy(filling, true);
        tmpEntry.Edit();
        copyLine(tmpLines);
        lines->Locate("ITEMNO", {tmpLines["ITEMNO"].value()});
    }

    void lotTyped() {
        const QString lot = tmpEntry["LOTNO"].AsString();
        if (filling || lot.trimmed().isEmpty())
            return;
        if (!lines->Locate("LOTNO", {lot})) {
            MsgUyar("Lot Bulunamadı", mtWarning);
            get<Control>("edtLOTNO").SetFocus();
            return;
        }
        const Override busy(filling, true);
        copyLine(*lines);
        get<Control>("edtQREM").SetFocus();
    }

    /// What was counted goes into the line that was found; the book quantity stays what the books say.
    void transfer() {
        tmpEntry.CheckBrowseMode();
        lines->Edit();
        (*lines)["QUANTITYCOUNT"] = tmpEntry["QREM"].value();
        (*lines)["GLBALERTID"] = 1;
        lines->Post();
        tmpLines.LoadFromDataSet(*lines);
        tmpEntry.EmptyTable();
        tmpEntry.Append();
        get<Control>("edtLOTNO").SetFocus();
    }
};

const RegisterForm<TfrmStokSayimGir> countEntry{"TfrmStokSayimGir"};

} // namespace

void enterCountsByLot(Component& opener, DataSet& countLines) {
    const Owned<> form = makeFormWithCode("TfrmStokSayimGir", 0, &opener);
    auto& dialog = static_cast<TfrmStokSayimGir&>(*form);
    dialog.open(countLines);
    dialog.ShowModal();
}

} // namespace kavrel
