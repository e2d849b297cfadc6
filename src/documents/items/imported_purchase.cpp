// A purchase invoice or dispatch filled from the rows of an imported stock list, for the user to check and save.

#include "core/messages/status.h"
#include "core/screens/form_making.h"
#include "documents/items/item_document.h"
#include "stock/imports/import_documents.h"

namespace kavrel {
namespace {

class ImportedPurchase final : public ImportedPurchaseDocument {
    void show(Component* owner, int formCode, const std::vector<ImportedLine>& lines) override {
        const QString formName = formCode == 201 ? "frmFaturalar_201" : "frmFISPARAMIKTARCLASS_202";
        const Owned<> made = Dispatch(formName, formCode).make(owner);
        auto& document = roleOf<TfrmFISPARAMIKTARCLASS>(*made);
        // A matrix parent among the lines takes its quantity from the sheet, not from the variant entry.
        document.StokAktarimModule = true;
        document.BTNYeniClick();
        FisSatirlariniDoldur(document, formCode, lines);
        document.BaslikHesapla();
        document.ShowModal();
    }

    static void FisSatirlariniDoldur(TfrmFISPARAMIKTARCLASS& document, int formCode,
                                     const std::vector<ImportedLine>& lines) {
        DataSet& detail = document.tmpDetail;
        ProgressShow(formCode == 201 ? "Fatura Oluşturuluyor.." : "İrsaliye Oluşturuluyor..",
                     static_cast<int>(lines.size()));
        const auto closing = qScopeGuard([] { ProgressClose(); });
        int done = 0;
        for (const ImportedLine& line : lines) {
            try {
                detail.Append();
                detail["STOCKID"] = line.stockId;
                document.TmpDetailSatirAlanDegisti(detail["STOCKID"]);
                if (line.unitId > 0)
                    detail["UNITID"] = line.unitId;
                if (line.priced) {
                    detail["STOCKPRICETYPEID"] = line.priceTypeId;
                    detail["PRICE"] = line.price;
                }
                if (line.vatGiven)
                    detail["VAT"] = line.vat;
                detail["QUANTITY"] = line.quantity;
                detail["QUANTITY2"] = line.quantity2;
                detail["QUANTITY3"] = line.quantity3;
                document.TmpDetailSatirAlanDegisti(detail["QUANTITY"]);
                detail["DESCRIPTION"] = line.description;
                detail["GROUPCODE"] = line.groupCode;
                detail["SPECCODE1"] = line.specCode1;
                detail["SPECCODE2"] = line.specCode2;
                if (line.depotId > 0)
                    detail["DEPOTID"] = line.depotId;
                detail.Post();
            } catch (const Abort&) {
                detail.Cancel();
            } catch (const std::exception&) {
                detail.Cancel(); // a line that its stock refuses is left out; the others stay
            }
            ProgressStep("İşlem Yapılıyor", ++done);
        }
    }
};

[[maybe_unused]] const auto& connected = importedPurchaseDocument.connect<ImportedPurchase>();

} // namespace
} // namespace kavrel
