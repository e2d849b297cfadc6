// Recipes: which components, in which quantities and from which warehouses, make a quantity of a product.
#include "core/lookups/lookup_fields.h"
#include "core/session/session.h"
#include "forms/slips/slip_form.h"
#include "platform/data/database.h"
#include "production/slips/production_rules.h"
#include "stock/library/stock_facts.h"

namespace kavrel {
namespace {

/// A recipe's quantity of the product is at least one: 0 means that none was typed.
void recipeQuantityAtLeastOne(DataSet& record) {
    if (record["QTYTREE"].AsFloat() == 0)
        record["QTYTREE"] = 1;
}

/// The columns of a recipe's components: which stock, how much of it, and from where.
std::vector<Column> componentColumns() {
    return {Column{"ITEMNO", "Sıra No"}.readOnly(),
            Column{"STOCKNO", "Stok No"}.lookup().width(14),
            Column{"STOCKNAME", "Stok Adı"}.lookup().width(24),
            Column{"UNITID", "Birim"}.choice().width(8),
            {"QUANTITY", "Miktar"},
            {"PRICE", "Fiyat"},
            Column{"DEPOTID", "Depo"}.choice().width(12),
            Column{"GRADEID", "Nitelik"}.choice().width(10)};
}

/// A component is counted in its own unit, and comes from its own warehouse unless the line names another; on a graded
/// recipe choosing the component always brings its warehouse.
void componentChosen(TupMemoryData& line, bool loading, bool takesItsWarehouse = false) {
    if (loading || !line.editing())
        return;
    const int component = line["STOCKIDOTHER"].AsInteger();
    if (component < 1)
        return;
    const DataSet& stock = StokBilgi(component);
    line["UNITID"] = stock["UNITID"].value();
    if (takesItsWarehouse || line["DEPOTID"].AsInteger() < 1)
        line["DEPOTID"] = stock["DEPOTID"].value();
}

/// The components of a stock card: the simple recipe, kept with the card itself.
class TfrmStokBaseRecete final : public TfrmupFisForm {
    void define() override {
        Caption = "Stok Reçetesi [İmalat]";
        master({.table = "VE_STOCK", .key = "STOCKID", .lines = "VE_STOCKMIXEDPACKAGE"});
        group("Ürün", Edit{"STOCKNO", "Stok No"}.readOnly(), Edit{"STOCKNAME", "Stok Adı"}.readOnly(),
              Number{"QTYTREE", "Miktar"});
        list({"STOCKNO", Column{"STOCKNAME", "Stok Adı"}.width(36), {"DETAYVAR", "Reçete Var"}});
        lines(componentColumns());
        DetailUniqeField = "STOCKIDOTHER";
        declareLookup(tmpDetail, "STOCKIDOTHER", {"STOCKNO", "STOCKNAME"}, "STOCKID");
        qryMasterList.calculated("DETAYVAR", ftBoolean);
        qryMasterList.OnCalcFields += [](DataSet& stock) {
            stock["DETAYVAR"] = db().scalar("SELECT COUNT(*) FROM STOCKMIXEDPACKAGE WHERE COMPANYID = :CI AND "
                                            "STOCKID = :ID",
                                            session().CompanyId, stock["STOCKID"].AsInteger())
                                    .toInt() > 0;
        };
        // The header is a stock card, made and removed on its own screen.
        BTNYeni.Visible = false;
        BTNSil.Visible = false;
    }

    void FormCreate() override {
        TfrmupFisForm::FormCreate();
        tmpDetail["STOCKIDOTHER"].OnChange += [this] { componentChosen(tmpDetail, OnLoadTmp); };
    }

    void qryMasterAfterEdit() override {
        TfrmupFisForm::qryMasterAfterEdit();
        recipeQuantityAtLeastOne(qryMaster);
    }
};

/// The recipe of a product of one grade, with where its losses go: a numbered document of the period.
class TfrmStokBaseReceteNitelikli final : public TfrmupFisForm {
    bool settingLoss = false;

    void define() override {
        Caption = "Stok Reçetesi [Nitelikli]";
        master({.table = "VE_STOCKMIXED", .key = "RECEIPTID", .lines = "VE_STOCKMIXEDITEM"});
        group("Reçete", Edit{"RECEIPTNO", "Fiş No"}, Lookup{"STOCKNO", "Stok No"}.required(),
              Lookup{"STOCKNAME", "Stok Adı"}, Choice{"GRADEID", "Nitelik"}, Number{"QTYTREE", "Miktar"},
              Choice{"DEPOTID", "Depo"}, Edit{"DESCRIPTION", "Açıklama"});
        group("Fire", Lookup{"STOCKNOLOSS", "Fire Stok No"}, Choice{"GRADEIDLOSS", "Fire Nitelik"},
              Choice{"DEPOTIDLOSS", "Fire Depo"}, Number{"LOSSQUANTITY", "Fire Miktar"},
              Number{"LOSSPERCENT", "Fire Oranı %"});
        list({{"RECEIPTNO", "Fiş No"},
              {"STOCKNO", "Stok No"},
              Column{"STOCKNAME", "Stok Adı"}.width(30),
              {"GRADENAME", "Nitelik"},
              {"QTYTREE", "Miktar"},
              Column{"DESCRIPTION", "Açıklama"}.width(30)});
        lines(componentColumns());
        lines({Column{"DEPOTIDLOSS", "Fire Depo"}.choice().width(12),
               {"LOSSQUANTITY", "Fire Miktar"},
               {"LOSSPERCENT", "Fire Oranı %"}});
        declareLookup(tmpDetail, "STOCKIDOTHER", {"STOCKNO", "STOCKNAME"}, "STOCKID");
        for (DataSet* data : std::initializer_list<DataSet*>{&qryMaster, &tmpDetail})
            declareLookup(*data, "DEPOTIDLOSS", {}, "DEPOTID");
    }

    void FormCreate() override {
        TfrmupFisForm::FormCreate();
        for (const char* loss : {"LOSSQUANTITY", "LOSSPERCENT"}) {
            qryMaster[loss].OnChange += [this](Field& field) { headerLossChanged(field.FieldName()); };
            tmpDetail[loss].OnChange += [this](Field& field) { lineLossChanged(field.FieldName()); };
        }
        tmpDetail["QUANTITY"].OnChange += [this] { lineLossChanged("LOSSPERCENT"); };
        tmpDetail["STOCKIDOTHER"].OnChange += [this] { componentChosen(tmpDetail, OnLoadTmp, true); };
        qryMaster["STOCKID"].OnChange += [this] { productChosen(); };
        qryMaster["STOCKIDLOSS"].OnChange += [this] { lossStockChosen(); };
    }

    void qryMasterAfterEdit() override {
        TfrmupFisForm::qryMasterAfterEdit();
        recipeQuantityAtLeastOne(qryMaster);
    }

    /// The recipe is for the product's unit, made in its warehouse.
    void productChosen() {
        if (OnLoadTmp || !qryMaster.editing() || qryMaster["STOCKID"].AsInteger() < 1)
            return;
        const DataSet& stock = StokBilgi(qryMaster["STOCKID"].AsInteger());
        qryMaster["UNITID"] = stock["UNITID"].value();
        qryMaster["DEPOTID"] = stock["DEPOTID"].value();
    }

    /// A loss stock is kept in its own warehouse.
    void lossStockChosen() {
        if (OnLoadTmp || !qryMaster.editing() || qryMaster["STOCKIDLOSS"].AsInteger() < 1)
            return;
        qryMaster["DEPOTIDLOSS"] = StokBilgi(qryMaster["STOCKIDLOSS"].AsInteger())["DEPOTID"].value();
    }

    void qryMasterAfterInsert() override {
        TfrmupFisForm::qryMasterAfterInsert();
        recipeQuantityAtLeastOne(qryMaster);
    }

    /// On the header the loss is a fraction of one product unit.
    void headerLossChanged(const QString& name) {
        if (settingLoss || !qryMaster.editing())
            return;
        const Override<bool> guard(settingLoss, true);
        const bool byQuantity = name == "LOSSQUANTITY";
        const double typed = qryMaster[name].AsFloat();
        if (typed > (byQuantity ? 1 : 100)) {
            qryMaster["LOSSQUANTITY"] = qryMaster["LOSSPERCENT"] = 0;
        } else if (byQuantity) {
            qryMaster["LOSSPERCENT"] = typed * 100;
        } else {
            qryMaster["LOSSQUANTITY"] = typed / 100;
        }
    }

    /// On a line the loss is in the component's units, at most the line's quantity.
    void lineLossChanged(const QString& name) {
        if (settingLoss || OnLoadTmp || !tmpDetail.editing())
            return;
        const Override<bool> guard(settingLoss, true);
        const double quantity = tmpDetail["QUANTITY"].AsFloat();
        if (name == "LOSSQUANTITY") {
            const double loss = tmpDetail["LOSSQUANTITY"].AsFloat();
            if (loss > quantity)
                tmpDetail["LOSSQUANTITY"] = tmpDetail["LOSSPERCENT"] = 0;
            else
                tmpDetail["LOSSPERCENT"] = production::percentOf(quantity, loss);
        } else {
            const double percent = tmpDetail["LOSSPERCENT"].AsFloat();
            if (percent > 100)
                tmpDetail["LOSSQUANTITY"] = tmpDetail["LOSSPERCENT"] = 0;
            else
                tmpDetail["LOSSQUANTITY"] = production::lossOf(quantity, percent);
        }
    }

    void tmpDetailBeforePost() override {
        TfrmupFisForm::tmpDetailBeforePost();
        tmpDetail["STOCKID"] = qryMaster["STOCKID"].value();
    }

    void prepareSave() override {
        if (qryMaster["RECEIPTNO"].AsString().trimmed().isEmpty()) {
            const int last = db().scalar("SELECT ISNULL(MAX(RECEIPTID), 0) FROM STOCKMIXED WHERE COMPANYID = :CI",
                                         session().CompanyId)
                                 .toInt();
            qryMaster["RECEIPTNO"] = QString("%1").arg(last + 1, 6, 10, QChar('0'));
        }
        TfrmupFisForm::prepareSave();
    }
};

const RegisterForm<TfrmStokBaseRecete> simpleRecipe{"TfrmStokBaseRecete"};
const RegisterForm<TfrmStokBaseReceteNitelikli> gradedRecipe{"TfrmStokBaseReceteNitelikli"};

} // namespace
} // namespace kavrel
