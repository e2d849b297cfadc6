// The warehouse transfer slip: stock leaves one warehouse and arrives in another, with its lots and serial numbers.
#include "core/checks/shelf_movements.h"
#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/lookups/lookup_fields.h"
#include "core/numbers/numbers.h"
#include "core/numbers/rounding.h"
#include "core/screens/rights.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "documents/items/item_requests.h"
#include "documents/links/lines_of_no_source.h"
#include "documents/saving/document_save.h"
#include "documents/slips/document_slip.h"
#include "documents/slips/voucher_writing.h"
#include "documents/transfers/material_requests.h"
#include "documents/transfers/production_transfers.h"
#include "documents/transfers/transfer_approval.h"
#include "documents/transfers/transfer_lines.h"
#include "documents/transfers/transfer_movements.h"
#include "documents/transfers/transfer_orders.h"
#include "forms/base/record_names.h"
#include "platform/data/database.h"
#include "posting/vouchers/document_vouchers.h"
#include "stock/lots/lot_dialogs.h"
#include "stock/units/unit_conversion.h"

namespace kavrel {
namespace {

constexpr int TransferKind = 304;
class TfrmStokTransfer final : public TfrmFISCLASS {
    TupFlatButton& btnIrsaliyelestir = add<TupFlatButton>("btnIrsaliyelestir");
    bool OnYeniClick = false;    ///< a new slip is being started: refused default warehouses go without a word
    bool ActLotTrans = false;    ///< the entry lots are the header account's
    bool YeniLotOlustur = false; ///< the entry side makes lots of its own
    bool TransferOnayli = receivingSideApproves();
    bool Onayliydi = false;                   ///< approved as the change began
    int EskiGirisDepo = 0, EskiCikisDepo = 0; ///< the line's warehouses as its change began
    /// What the line had as its change began, for a cancelled choice of exit lots; line -1 for a new line.
    int OldItemNo_ = -1;
    Values OldValues_;
    /// The packages that the slip carries; each keeps the warehouses that it was in before the slip moved it.
    TupMemoryData& tmpStockTransferPack = detail("StockTransferPack", R"(
        SELECT * FROM VE_STOCKTRANSFERPACK
        WHERE COMPANYID = :COMPANYID AND CPERIODID = :CPERIODID AND RECEIPTID = :RECEIPTID)");
    QStringList missingPackages;                ///< package numbers of the data import that name no package
    bool enteringLots_ = false;                 ///< the entry lots of the current line are being entered
    std::pair<Value, Value> carriedLotNumbers_; ///< OPPLOTNO and BATCHNO of the line's first exit lot

    void define() override {
        Root.DetayCard = "STOCK";
        master({.table = "VE_STOCKTRANSREC", .key = "RECEIPTID", .lines = "VE_STOCKTRANSRECITEM"});
        TfrmFISCLASS::define();
        Caption = "Stok Transfer Fişi";
        MasterNoField = "RECEIPTNO";
        DefTransType = TransferKind;
        for (DataSet* data : std::initializer_list<DataSet*>{&qryMaster, &tmpDetail})
            for (const char* depot : {"DEPOTIDEXIT", "DEPOTIDENTRY"})
                declareLookup(*data, depot, {}, "DEPOTID");
        declareLookup(qryMaster, "EMPLOYEEIDDEL", {}, "EMPLOYEEID");
        group(documentGroup, Edit{"DOCUMENTNO", "Evrak No"});
        group("Transfer Bilgileri", Choice{"DEPOTIDEXIT", "Çıkış Depo"}.named("EDTDEPOTID"),
              Choice{"DEPOTIDENTRY", "Giriş Depo"}.named("EDTDEPOTIDENTRY"), Lookup{"ACTNO", "Cari No"},
              Lookup{"ACTNAME", "Cari Adı"}, Check{"APPROVE", "Teslim Alan Onay"}.named("chkAPPROVE"),
              Choice{"EMPLOYEEIDDEL", "Teslim Alan"}.named("EDTEMPLOYEEIDDEL"));
        list({{"DOCUMENTNO", "Evrak No"},
              Column{"DEPOTIDEXIT", "Çıkış Depo"}.choice(),
              Column{"DEPOTIDENTRY", "Giriş Depo"}.choice(),
              {"ACTNAME", "Cari Adı"},
              {"APPROVE", "Teslim Alan Onay"},
              {"NOTENT", "Mal Kabul"},
              {"ACCCHECK", "Muh. Kayıt"}});
        lines({Column{"BARCODE", "Barkod"}.hidden(),
               Column{"GRADENAME", "Nitelik"}.lookup().hidden(),
               {"QUANTITY", "Miktar", Footer::Sum},
               Column{"UNITID", "Birim"}.choice().width(8),
               Column{"QUANTITY2", "Miktar 2"}.hidden(),
               Column{"QUANTITY3", "Miktar 3"}.hidden(),
               Column{"DEPOTIDEXIT", "Çıkış Depo"}.choice().width(12),
               Column{"DEPOTIDENTRY", "Giriş Depo"}.choice().width(12),
               {"PARTYNO", "Parti No"},
               {"PRICE", "Fiyat"},
               {"TOTAL", "Tutar", Footer::Sum},
               Column{"DQUANTITY", "Teslim Edilen Miktar"}.readOnly().hidden(),
               Column{"PJOBORDERRECEIPTNO", "İşemri No"}.readOnly().hidden()},
              "DESCRIPTION");
        declareLookup(tmpDetail, "PJOBORDERID", {{"PJOBORDERRECEIPTNO", "RECEIPTNO"}}, "PJOBORDERIDO");
        // The stock checks and the lot dialogs read the line's warehouse there: that of its exits.
        tmpDetail.with({{"DEPOTID", ftInteger}});
        page("Paketler",
             Grid{tmpStockTransferPack,
                  {Column{"PPACKAGENO", "Paket No"}.width(16), Column{"PPACKAGEID", "Paket Ref."}.hidden(),
                   Column{"STOCKNO", "Stok No"}.readOnly(), Column{"STOCKNAME", "Stok Adı"}.readOnly().width(30),
                   Column{"QUANTITY", "Miktar", Footer::Sum}.readOnly(), Column{"QUANTITY2", "Miktar 2"}.readOnly(),
                   Column{"QUANTITY3", "Miktar 3"}.readOnly(),
                   Column{"DEPOTIDENTRY", "Giriş Depo"}.choice().readOnly().width(16)}}
                 .newItemRow("Satır Eklemek İçin Buraya Tıklayınız. Veya Insert Tuşuna Basınız")
                 .navigator()
                 .named("grdPackages"));
        tmpStockTransferPack.with({{"STOCKNO", ftWideString, 50},
                                   {"STOCKNAME", ftWideString, 100},
                                   {"QUANTITY", ftFloat},
                                   {"QUANTITY2", ftFloat},
                                   {"QUANTITY3", ftFloat}});
        wireHeaderDepots();
        wireLineDepots();
        pmIslemler.item("LotBilgisi1", "Lot Bilgisi", [this] { LotBilgisi1Click(); });
        pmIslemler.item("miOnayBekFis", "Onay Bekleyen Transfer Fişlerim", [this] { miOnayBekFisClick(); });
        get<MenuItem>("miSiparis").OnClick += [this] { miSiparisClick(); };
        miIslemler.item("miLotluTransfer", "Lotlu Transfer Seçim", [this] { miLotluTransferClick(); });
        miIslemler.item("miMalzemeTalepEslestir", "Malzeme Talebi Eşleştir", [this] { miMalzemeTalepEslestirClick(); });
        miIslemler.item("miStTraUreGeriAl", "Üretimden Malzeme Geri Al", [this] { miStTraUreGeriAlClick(); });
        toolbar(Button{btnIrsaliyelestir, "Satış İrsaliyesi", [this] { btnIrsaliyelestirClick(); }}.icon("truck"));
        btnIrsaliyelestir.Tag = RightOpenVoucher; // the right that the menu gives it
    }

    void FormCreate() override {
        TfrmFISCLASS::FormCreate();
        declareLookup(tmpStockTransferPack, "PPACKAGEID", {"PPACKAGENO"});
        declareLookup(tmpStockTransferPack, "DEPOTIDENTRY", {}, "DEPOTID");
        tmpStockTransferPack.BeforePost += [this] { tmpStockTransferPackBeforePost(); };
        tmpStockTransferPack.AfterPost += [this] { tmpStockTransferPackAfterPost(); };
        tmpStockLots.AfterInsert += [this] { entryLotStarted(); };
    }

    void upFormAfterCreate() override {
        TfrmFISCLASS::upFormAfterCreate();
        tmpDetail["STOCKID"].Required = false; // a line may carry only a description
        tmpDetail["STOCKNO"].Required = false;
        const QString priceType = GetSysParam("STOCKPRICETYPE_SRT");
        DefStockPriceTypeAyar = priceType.isEmpty() ? 0 : priceType.toInt();
    }

    void FormShow() override {
        TfrmFISCLASS::FormShow();
        OnYeniClick = false;
        get<Control>("chkAPPROVE").Visible = TransferOnayli;
        get<Control>("EDTEMPLOYEEIDDEL").Visible = !TransferOnayli;
        get<Control>("chkAPPROVE").Enabled = false; // only an approval from the list ticks it
    }

    void SetDefaultSetting() override {
        TfrmFISCLASS::SetDefaultSetting();
        TRootRecord typeRow;
        handOnDocumentType(typeRow);
        ActLotTrans = typeRow.DocumentType && typeRow.DocumentType->has("LOTACTTRANS") &&
                      (*typeRow.DocumentType)["LOTACTTRANS"].AsBoolean();
        YeniLotOlustur = documentType().mergesLots;
        // A merging line asks for its entry lot as it is written, which the clerk does, not the next scan.
        ScanStartsNextLine = !YeniLotOlustur;
    }

    TransferLots lotTravel() const {
        return {.entriesOfTheirOwn = ActLotTrans || YeniLotOlustur, .toHeaderAccount = ActLotTrans};
    }

    void MainPopupMenuOnPopup() override {
        TfrmFISCLASS::MainPopupMenuOnPopup();
        miIslemler.Visible = currentView() == &DBGDetailBand;
        for (const char* picker : {"miLotluTransfer", "miStTraUreGeriAl"})
            enableMenuItem(picker, qryMaster.editing());
        showMenuItem("miSiparis", keepsLotsByAccount());
        const bool onLine = currentView() == &DBGDetailBand && tmpDetail["STOCKID"].AsInteger() > 0;
        showMenuItem("LotBilgisi1", onLine);
        if (onLine) {
            GetStockBilgi(tmpDetail["STOCKID"].AsInteger());
            enableMenuItem("LotBilgisi1", LotluTakip());
        }
    }

    /// The exit lots of the current line, to be changed while the slip is.
    void LotBilgisi1Click() {
        if (tmpDetail.IsEmpty() || tmpDetail["STOCKID"].AsInteger() < 1)
            return;
        if (!qryMaster.editing())
            tmpStockLotsDoldur();
        exitLotsOfLine(true);
    }

    // The header

    void qryMasterAfterInsert() override {
        TfrmFISCLASS::qryMasterAfterInsert();
        const DocumentType& type = documentType();
        qryMaster["DEPOTIDENTRY"] = type.entryDepotId;
        qryMaster["DEPOTIDEXIT"] = type.depotId;
        qryMaster["APPROVE"] = false;
    }

    void qryMasterRECEIPTTYPEChange() override {
        TfrmFISCLASS::qryMasterRECEIPTTYPEChange();
        if (ActLotTrans)
            return;
        // Without the account's own entry lots, the exit lots arrive as they are.
        for (int row = tmpStockLots.RecordCount() - 1; row >= 0; --row) {
            tmpStockLots.moveTo(row);
            if (tmpStockLots["ENTRYEXIT"].AsInteger() == 1)
                tmpStockLots.Delete();
        }
    }

    void wireHeaderDepots() {
        const auto whenChanged = [this](const char* name, const char* right, const char* refusal,
                                        const char* question) {
            qryMaster[name].OnChange += [=, this] {
                if (OnLoadTmp || !qryMaster.editing())
                    return;
                const int depot = qryMaster[name].AsInteger();
                if (TransferOnayli && depot > 0 && !mayUseDepot(depot, right)) {
                    if (!OnYeniClick && !OnInsert)
                        MsgUyar(refusal, mtWarning);
                    qryMaster[name] = 0;
                    return;
                }
                if (qryMaster[name].editedByUser())
                    DetaydakiAlaniDegistir(name, question);
            };
        };
        whenChanged("DEPOTIDEXIT", "QUIT", "Bu Depodan Çıkış yapma yetkiniz yok.",
                    "Detaydaki Tüm Çıkış Depolar Değiştirilsin mi?");
        whenChanged("DEPOTIDENTRY", "ENTRY", "Bu Depoya Stok Gönderme yetkiniz yok.",
                    "Detaydaki Tüm Giriş Depolar Değiştirilsin mi?");
        qryMaster["APPROVE"].OnChange += [this] {
            if (OnLoadTmp || !qryMaster.editing() || !Onayliydi || qryMaster["APPROVE"].AsBoolean())
                return;
            if (!MsgSor("             Onayı Kaldırırsanız \rFiş Satırları Stok Hareketlerine Kaydedilmez \r"
                        "             Devam Edilsin mi?"))
                qryMaster["APPROVE"] = true;
        };
    }

    // The lines

    void tmpDetailAfterInsert() override {
        TfrmFISCLASS::tmpDetailAfterInsert();
        tmpDetail["DEPOTIDEXIT"] = qryMaster["DEPOTIDEXIT"].value();
        tmpDetail["DEPOTIDENTRY"] = qryMaster["DEPOTIDENTRY"].value();
        EskiGirisDepo = EskiCikisDepo = 0;
        OldItemNo_ = -1;
    }

    void tmpDetailBeforeEdit() override {
        TfrmFISCLASS::tmpDetailBeforeEdit();
        EskiGirisDepo = tmpDetail["DEPOTIDENTRY"].AsInteger();
        EskiCikisDepo = tmpDetail["DEPOTIDEXIT"].AsInteger();
        if (OnLoadTmp)
            return;
        OldItemNo_ = tmpDetail["ITEMNO"].AsInteger();
        OldValues_.clear();
        for (const char* name : restoredOnCancel)
            OldValues_.push_back(tmpDetail[name].value());
    }

    static constexpr const char* restoredOnCancel[] = {"STOCKID",  "GRADEID",   "DEPOTIDEXIT",
                                                       "QUANTITY", "QUANTITY2", "QUANTITY3"};

    /// The lots that the line leaves from. After OK every line of the slip takes the quantities of its exit lots;
    /// a cancel gives the line back what it had as its change began.
    void exitLotsOfLine(bool fromMenu = false) {
        if (OnLoadTmp || !PLotEnabled || KarsiLotKontrol() || (!fromMenu && firstExitLotFitsLine()))
            return;
        if (qryMaster.editing()) {
            const Override quiet(OnLoadTmp, true); // keeps what the line had as the user's change began
            tmpDetail.Edit();
        }
        // The dialog moves over the lines and may give them another warehouse: that is no change of the user's.
        const Override quiet(OnLoadTmp, true);
        if (tmpDetail.editing())
            tmpDetail.Post();
        const bool chosen = chooseExitLotsOfLines(*this, {.lines = tmpDetail,
                                                          .lots = tmpStockLots,
                                                          .Tarih = qryMaster["TRANSDATE"].AsDateTime(),
                                                          .SenderTag = Tag,
                                                          .SenderRootId = documentId(),
                                                          .editable = qryMaster.editing()});
        if (chosen && qryMaster.editing())
            linesFollowTheirExitLots();
        else if (!chosen && !fromMenu && tmpDetail["ITEMNO"].AsInteger() == OldItemNo_ && qryMaster.editing()) {
            tmpDetail.Edit();
            for (std::size_t index = 0; index < OldValues_.size(); ++index)
                tmpDetail[restoredOnCancel[index]] = OldValues_[index];
        }
        if (tmpDetail.editing())
            tmpDetail.Post();
    }

    bool firstExitLotFitsLine() {
        const int line = tmpDetail["ITEMNO"].AsInteger();
        for (int row = 0; row < tmpStockLots.RecordCount(); ++row) {
            const auto value = [&](const char* name) { return tmpStockLots.valueAt(row, tmpStockLots[name]); };
            if (value("ROOTRECEIPTITEMNO").toInt() != line || value("ENTRYEXIT").toInt() != 2)
                continue;
            return value("STOCKID").toInt() == tmpDetail["STOCKID"].AsInteger() &&
                   value("GRADEID").toInt() == tmpDetail["GRADEID"].AsInteger() &&
                   value("DEPOTID").toInt() == tmpDetail["DEPOTIDEXIT"].AsInteger() &&
                   SameFloat(value("QUANTITY").toDouble(), tmpDetail["QUANTITY"].AsFloat());
        }
        return false;
    }

    void linesFollowTheirExitLots() {
        if (tmpDetail.editing())
            tmpDetail.Post();
        const int current = tmpDetail["ITEMNO"].AsInteger();
        for (int index = 0; index < tmpDetail.RecordCount(); ++index) {
            tmpDetail.moveTo(index);
            const int line = tmpDetail["ITEMNO"].AsInteger();
            double sums[3] = {0, 0, 0};
            bool anyLot = false;
            for (int row = 0; row < tmpStockLots.RecordCount(); ++row) {
                const auto value = [&](const char* name) { return tmpStockLots.valueAt(row, tmpStockLots[name]); };
                if (value("ROOTRECEIPTITEMNO").toInt() != line || value("ENTRYEXIT").toInt() != 2)
                    continue;
                anyLot = true;
                sums[0] += value("QUANTITY").toDouble();
                sums[1] += value("QUANTITY2").toDouble();
                sums[2] += value("QUANTITY3").toDouble();
            }
            if (!anyLot) {
                if (tmpDetail["STOCKID"].AsInteger() < 1 ||
                    db().scalar("SELECT ISNULL(FOLLOWLOT, 0) FROM STOCK WHERE COMPANYID = :CI AND STOCKID = :ID",
                                session().CompanyId, tmpDetail["STOCKID"].value())
                            .toInt() != 1)
                    continue;
                MsgUyar(tmpDetail["STOCKNO"].AsString() +
                        " Nolu Stok Lot Takipli Ancak Lot Seçmemişsiniz Miktar Sıfırlanacak");
            }
            tmpDetail.Edit();
            tmpDetail["QUANTITY"] = sums[0];
            tmpDetail["QUANTITY2"] = sums[1];
            tmpDetail["QUANTITY3"] = sums[2];
            tmpDetail.Post();
        }
        tmpDetail.Locate("ITEMNO", current);
    }

    void tmpDetailBeforePost() override {
        if (!OnLoadTmp && tmpDetail["STOCKID"].AsInteger() < 1 && tmpDetail["DESCRIPTION"].AsString().isEmpty()) {
            tmpDetail.Cancel();
            throw Abort();
        }
        if (!OnLoadTmp && OnIslemSecim && qryMaster["DEPOTIDEXIT"].AsInteger() == 0 &&
            tmpDetail["DEPOTIDEXIT"].AsInteger() == 0)
            tmpDetail["DEPOTIDEXIT"] = stockDepot();
        if (!OnLoadTmp && YeniLotOlustur)
            entryLotOfMergedLine();
        TfrmFISCLASS::tmpDetailBeforePost();
    }

    /// The lots that a line leaves from arrive as a lot of its own, typed before the line is written: a cancel
    /// leaves the line unwritten. Lots taken from a selection come with their lines, so this asks during one too.
    void entryLotOfMergedLine() {
        if (tmpDetail["STOCKID"].AsInteger() < 1)
            return;
        GetStockBilgi(tmpDetail["STOCKID"].AsInteger());
        if (!LotluTakip())
            return;
        // A single exit lot follows the line's quantity; of several, none can tell which should.
        const int line = tmpDetail["ITEMNO"].AsInteger();
        std::vector<int> exits;
        for (int row = 0; row < tmpStockLots.RecordCount(); ++row)
            if (tmpStockLots.valueAt(row, tmpStockLots["ROOTRECEIPTITEMNO"]).toInt() == line &&
                tmpStockLots.valueAt(row, tmpStockLots["ENTRYEXIT"]).toInt() == 2)
                exits.push_back(row);
        if (exits.size() == 1) {
            tmpStockLots.moveTo(exits.front());
            tmpStockLots.Edit();
            tmpStockLots["QUANTITY"] = tmpDetail["QUANTITY"].value();
            tmpStockLots.Post();
        }
        if (!KarsiLotKontrol())
            enterEntryLots();
    }

    /// The entry lots of the current line; a new one arrives in the line's entry warehouse and carries the
    /// counterpart and batch numbers of the line's first exit lot.
    void enterEntryLots() {
        DataSet& lots = tmpStockLots;
        carriedLotNumbers_ = {Value(), Value()};
        if (const int exit = lots.findRow("ROOTRECEIPTITEMNO;ENTRYEXIT", {tmpDetail["ITEMNO"].value(), 2}); exit >= 0)
            carriedLotNumbers_ = {lots.valueAt(exit, lots["OPPLOTNO"]), lots.valueAt(exit, lots["BATCHNO"])};
        const Override entering(enteringLots_, true);
        StokLotGirisForm();
    }

    void entryLotStarted() {
        DataSet& lots = tmpStockLots;
        if (!enteringLots_ || OnLoadTmp || lots["ENTRYEXIT"].AsInteger() != 1 ||
            lots["ROOTRECEIPTITEMNO"].AsInteger() != tmpDetail["ITEMNO"].AsInteger())
            return;
        lots["DEPOTID"] = tmpDetail["DEPOTIDENTRY"].value();
        lots["OPPLOTNO"] = carriedLotNumbers_.first;
        lots["BATCHNO"] = carriedLotNumbers_.second;
    }

    void tmpDetailAfterPost() override {
        TfrmFISCLASS::tmpDetailAfterPost();
        if (OnLoadTmp || OnIslemSecim || tmpDetail["STOCKID"].AsInteger() < 1)
            return;
        GetStockBilgi(tmpDetail["STOCKID"].AsInteger());
        if (!LotluTakip())
            return;
        if (!YeniLotOlustur)
            exitLotsOfLine();
        if (ActLotTrans && !KarsiLotKontrol())
            enterEntryLots();
    }

    void tmpDetailCARDIDChange(Field& Sender) override {
        TfrmFISCLASS::tmpDetailCARDIDChange(Sender);
        if (OnLoadTmp || !tmpDetail.editing())
            return;
        BirimIdSet(tmpDetail);
        if (keepsLotsByAccount() && !(tmpDetail.has("NOTCONVERTUNIT") && tmpDetail["NOTCONVERTUNIT"].AsBoolean()))
            takeTechnicalParameters();
    }

    /// The width and weight per area that the company keeps among the stock's technical fields.
    void takeTechnicalParameters() {
        QStringList kept;
        for (const char* name : {"WIDTH", "GRAMS"})
            if (tableHasColumn("STOCKTECPARAM", name))
                kept << name;
        if (kept.isEmpty() || tmpDetail["STOCKID"].AsInteger() < 1)
            return;
        const TupQuery parameters("SELECT " + kept.join(", ") + " FROM STOCKTECPARAM WHERE STOCKID = :ID",
                                  tmpDetail["STOCKID"].AsInteger());
        if (parameters.IsEmpty())
            return;
        for (const QString& name : kept)
            tmpDetail[name] = parameters[name].value();
    }

    int stockDepot() {
        return tmpDetail["STOCKID"].AsInteger() < 1
                   ? 0
                   : db().scalar("SELECT DEPOTID FROM STOCK WHERE COMPANYID = :CI AND STOCKID = :ID",
                                 session().CompanyId, tmpDetail["STOCKID"].value())
                         .toInt();
    }

    void wireLineDepots() {
        tmpDetail["QUANTITY"].OnChange += [this] {
            if (OnLoadTmp || !tmpDetail.editing())
                return;
            if (tmpDetail["QUANTITY"].AsFloat() < 0)
                tmpDetail["QUANTITY"] = -tmpDetail["QUANTITY"].AsFloat();
            const int entry = tmpDetail["DEPOTIDENTRY"].AsInteger();
            if (TransferOnayli && entry >= 1 && entry != qryMaster["DEPOTIDENTRY"].AsInteger()) {
                MsgUyar("Onaylı Transfer Fişi Kullanıyorsunuz. Başlıktaki depodan farklı bir depoya giriş "
                        "yapmazsınız",
                        mtWarning);
                tmpDetail["DEPOTIDENTRY"] = qryMaster["DEPOTIDENTRY"].value();
            }
        };
        tmpDetail["DEPOTIDEXIT"].OnChange += [this] {
            if (tmpDetail.editing())
                tmpDetail["DEPOTID"] = tmpDetail["DEPOTIDEXIT"].value();
            if (OnLoadTmp || !tmpDetail.editing())
                return;
            const int exit = tmpDetail["DEPOTIDEXIT"].AsInteger();
            if (exit != EskiCikisDepo)
                dropExitLotsOfOtherDepots(exit);
            if (TransferOnayli && exit >= 1 && exit != qryMaster["DEPOTIDEXIT"].AsInteger()) {
                MsgUyar("Onaylı Transfer Fişi Kullanıyorsunuz. Başlıktaki depodan farklı bir depodan çıkış "
                        "yapmazsınız",
                        mtWarning);
                tmpDetail["DEPOTIDEXIT"] = qryMaster["DEPOTIDEXIT"].value();
            }
        };
    }

    void dropExitLotsOfOtherDepots(int depot) {
        const int line = tmpDetail["ITEMNO"].AsInteger();
        for (int row = tmpStockLots.RecordCount() - 1; row >= 0; --row) {
            tmpStockLots.moveTo(row);
            if (tmpStockLots["ROOTRECEIPTITEMNO"].AsInteger() == line && tmpStockLots["ENTRYEXIT"].AsInteger() == 2 &&
                tmpStockLots["DEPOTID"].AsInteger() != depot)
                tmpStockLots.Delete();
        }
    }

    void DBGDetailBandEditValueChanged(GridColumn& column) override {
        TfrmFISCLASS::DBGDetailBandEditValueChanged(column);
        if (OnLoadTmp || !tmpDetail.editing())
            return;
        if (IslemsizKayitYok && tmpDetail.State() == dsInsert) {
            MsgUyar(LineOfNoSource, mtWarning);
            tmpDetail.Cancel();
            throw Abort();
        }
        const QString name = column.FieldName();
        if ((name == "STOCKID" || name == "STOCKNO" || name == "STOCKNAME") &&
            qryMaster["DEPOTIDEXIT"].AsInteger() == 0)
            tmpDetail["DEPOTIDEXIT"] = stockDepot();
    }

    void TmpDetailSatirAlanDegisti(Field& field) override {
        TfrmFISCLASS::TmpDetailSatirAlanDegisti(field);
        const QString& name = field.FieldName();
        if (OnLoadTmp || !qryMaster.editing() || !tmpDetail.editing())
            return;
        if (name == "BARCODE")
            return BarcodeDegisimi(field.AsString());
        if (name != "STOCKID" && name != "STOCKNO" && name != "STOCKNAME" && name != "QUANTITY")
            return;
        DetayTutarIslemleri(field);
        if (tmpDetail["PRICE"].AsFloat() != 0 || tmpDetail["STOCKID"].AsInteger() < 1)
            return;
        const double cost = movingAverageCost();
        tmpDetail["CURRPRICE"] = cost;
        tmpDetail["PRICE"] = cost;
        tmpDetail["TOTAL"] = MyRound(cost * tmpDetail["QUANTITY"].AsFloat(), RoundToKurus);
    }

    /// What the stock cost in the exits' warehouse until the transfer's day, leaving out this line's own movements.
    double movingAverageCost() {
        return db()
            .scalar(R"(
            SELECT dbo.BOL(SUM(ISNULL(QENTRY, 0) * ISNULL(CURRPRICE, 0)) - SUM(ISNULL(QEXIT, 0) * ISNULL(CURRPRICE, 0)),
                           SUM(ISNULL(QENTRY, 0)) - SUM(ISNULL(QEXIT, 0)))
            FROM STOCKTRANS WHERE COMPANYID = :CI AND STOCKID = :STOCKID AND DEPOTID = :DEPOTID
            AND TRANSDATE <= :TRANSDATE AND NOT (ROOT = 304 AND ROOTID = :ROOTID AND ROOTRECEIPTITEMNO = :ITEMNO))",
                    session().CompanyId, tmpDetail["STOCKID"].value(), tmpDetail["DEPOTIDEXIT"].AsInteger(),
                    qryMaster["TRANSDATE"].value(), documentId(), tmpDetail["ITEMNO"].AsInteger())
            .toDouble();
    }

    // Saving

    void BTNYeniClick() override {
        const Override starting(OnYeniClick, true);
        TfrmFISCLASS::BTNYeniClick();
    }

    void BTNDuzeltClick() override {
        DetayKayitAc();
        if (!qryMaster.IsEmpty() && shelfChangeMadeIt()) {
            MsgUyar("Bu fiş, elterminali raf değiştir işlemi ile oluşturulmuş,\rDeğiştiremezsiniz!", mtWarning);
            return;
        }
        if (!qryMaster.IsEmpty() && RafCikisiVarmi(TransferKind, documentId()) &&
            !MsgSor("Bu fişin raf çıkış işlemi oluşturulmuş,\rDevam ederseniz raf hareketleri silinecek!"))
            return;
        TfrmFISCLASS::BTNDuzeltClick();
        if (qryMaster.editing()) {
            tmpStockLotsDoldur();
            Onayliydi = TransferOnayli && qryMaster["APPROVE"].AsBoolean();
        }
    }

    bool shelfChangeMadeIt() {
        return db().scalar("SELECT COUNT(*) FROM STOREHOUSETRANS WHERE COMPANYID = :CI AND TROOT = 304 AND "
                           "TROOTID = :ID",
                           session().CompanyId, documentId())
                   .toInt() > 0;
    }

    void SetButtons() override {
        TfrmFISCLASS::SetButtons();
        btnIrsaliyelestir.Enabled = !qryMaster.editing() && qryMaster.Active() && !qryMaster.IsEmpty();
    }

    /// Enabled only while the transfer is not being changed.
    void btnIrsaliyelestirClick() {
        DetayKayitAc();
        if (qryMaster.IsEmpty() || qryMaster.editing())
            return;
        startTransferDispatch(qryMaster["ACTID"].AsInteger(), qryMaster["DEPOTIDENTRY"].AsInteger());
    }

    void prepareSave() override {
        commit();
        // Refused before anything of the slip, its packages among them, is changed.
        if (ActLotTrans && qryMaster["ACTID"].AsInteger() < 1)
            MessageAbort(TransferNeedsItsAccount, mtWarning);
        PaketToDetay();
        if (qryMaster["TRANSTYPE"].AsInteger() == 0)
            qryMaster["TRANSTYPE"] = TransferKind;
        TfrmFISCLASS::prepareSave();
    }

    /// The slip makes its own exits and entries, carries its packages to their entry warehouse, and counts what it
    /// carries of customers' orders (its kind's rules); it makes no voucher as it is saved. A change tells the
    /// approval as it was read, which the save compares with the stored one once the books are held.
    DocumentDraft draft() override {
        DocumentDraft document = TfrmFISCLASS::draft();
        document.header["NOTENT"] = false;
        addRows(document, tmpStockTransferPack, {.table = "STOCKTRANSFERPACK"});
        document.serials = serialsBetweenWarehouses(document);
        if (document.id > 0)
            document.asRead.set("APPROVE", Onayliydi);
        return document;
    }

    /// A serial number leaves the line's exit warehouse and arrives in its entry one; one that the line brings in
    /// arrives there too.
    std::vector<Record> serialsBetweenWarehouses(const DocumentDraft& document) {
        std::vector<Record> serials;
        const KeepPosition keep(tmpStockSeries);
        for (const Record& line : document.lines) {
            const int itemNo = line["ITEMNO"].toInt();
            const auto arriving = [&](Record serial) {
                return serial.set("ENTRYEXIT", 1).set("DEPOTID", line["DEPOTIDENTRY"]);
            };
            for (int row = 0; row < tmpStockSeries.rowCount(); ++row) {
                tmpStockSeries.moveTo(row);
                if (tmpStockSeries["ROOTRECEIPTITEMNO"].AsInteger() != itemNo ||
                    tmpStockSeries["ENTRYEXIT"].AsInteger() != 1)
                    continue;
                Record serial = Record::of(tmpStockSeries);
                serial.remove("STOCKSERIESID"); // stored by its number
                for (const char* stamp : {"INSERTUSERID", "INSERTDATE", "EDITUSERID", "EDITDATE"})
                    serial.remove(stamp);
                serials.push_back(arriving(serial.set("STOCKID", line["STOCKID"])
                                               .set("ACTID", document.header["ACTID"])
                                               .set("TRANSDATE", document.header["TRANSDATE"])));
            }
            for (const Record& serial : document.serials) {
                if (serial["ROOTRECEIPTITEMNO"].toInt() != itemNo || serial["ENTRYEXIT"].toInt() != 2)
                    continue;
                serials.push_back(Record(serial).set("DEPOTID", line["DEPOTIDEXIT"]));
                serials.push_back(arriving(serial));
            }
        }
        return serials;
    }

    /// The exit lots of each line that issues from lots, as every slip writes them; where the entry side has lots of
    /// its own, a line's entry lots follow its exits.
    void draftLots(DocumentDraft& document) override {
        TfrmFISCLASS::draftLots(document);
        if (!lotTravel().entriesOfTheirOwn)
            return;
        for (const Record& line : document.lines) {
            if (line["STOCKID"].toInt() < 1)
                continue;
            for (Record& lot :
                 lotsOfLineAsWritten(tmpStockLots, line["ITEMNO"].toInt(), 1, document.header["TRANSDATE"], Value()))
                document.lots.push_back(std::move(lot));
        }
        std::ranges::stable_sort(document.lots, {}, [](const Record& lot) { return lot["ROOTRECEIPTITEMNO"].toInt(); });
    }

    // Packages: scanned onto the slip, they become its lines and move to its entry warehouse when it is saved.

    void tmpStockTransferPackBeforePost() {
        DataSet& row = tmpStockTransferPack;
        if (!OnLoadTmp && row["PPACKAGENO"].changed()) // a scanned or typed number names the package
            row["PPACKAGEID"] = db().scalar("SELECT PPACKAGEID FROM PPACKAGE WHERE COMPANYID = :CI AND CPERIODID = "
                                            ":PI AND PPACKAGENO = :NO",
                                            session().CompanyId, session().CPeriodId, row["PPACKAGENO"].AsString())
                                    .toInt();
        const int package = row["PPACKAGEID"].AsInteger();
        const TupQuery header("SELECT TOP 1 PPACKAGENO, DEPOTIDENTRY, DEPOTIDEXIT FROM PPACKAGE WHERE "
                              "COMPANYID = :CI AND CPERIODID = :PI AND PPACKAGEID = :ID",
                              session().CompanyId, session().CPeriodId, package);
        if (!OnLoadTmp && (package == 0 || header.IsEmpty())) {
            if (!OnDisVeriAl) {
                row.Cancel();
                throw Abort();
            }
            missingPackages << row["PPACKAGENO"].AsString();
            row["PPACKAGEID"] = 0;
            return;
        }
        // A package keeps the warehouses it had when it came onto the slip, so that removing it restores them.
        if (!OnLoadTmp && (row.State() == dsInsert || row["PPACKAGEID"].changed())) {
            row["PPACKAGENO"] = header["PPACKAGENO"].value();
            row["DEPOTIDENTRY"] = header["DEPOTIDENTRY"].value();
            row["DEPOTIDEXIT"] = header["DEPOTIDEXIT"].value();
        }
        const TupQuery item("SELECT TOP 1 STOCKNO, STOCKNAME, QUANTITY, QUANTITY2, QUANTITY3 FROM VE_PPACKAGEITEM "
                            "WHERE COMPANYID = :CI AND CPERIODID = :PI AND PPACKAGEID = :ID ORDER BY ITEMNO",
                            session().CompanyId, session().CPeriodId, package);
        for (const char* name : {"STOCKNO", "STOCKNAME", "QUANTITY", "QUANTITY2", "QUANTITY3"})
            row[name] = item.IsEmpty() ? Value() : item[name].value();
    }

    /// A scanner ends each package number with Enter: the number is taken, or refused, and the next one goes into a
    /// row of its own rather than over the package before.
    void FormKeyDown(KeyEvent& key) override {
        if (key.is("Enter") && DBGDetail.Focused() && DBGDetailBand.FocusedColumn() &&
            DBGDetailBand.FocusedColumn()->FieldName() == "BARCODE")
            return barcodeScanned(key);
        TupAdvGrid& grid = get<TupAdvGrid>("grdPackages");
        GridView& packages = grid.view();
        if (!key.is("Enter") || !grid.Focused() || !qryMaster.editing() || !packages.FocusedColumn() ||
            packages.FocusedColumn()->FieldName() != "PPACKAGENO")
            return TfrmFISCLASS::FormKeyDown(key);
        key.swallow();
        GridColumn& number = *packages.FocusedColumn();
        try {
            packages.HideEdit(true);
            packages.finishRecord();
        } catch (const Abort&) {
        }
        if (!tmpStockTransferPack.editing())
            packages.beginRecord(true);
        packages.setFocusedColumn(number);
    }

    /// The next code goes into the barcode cell again; a slip whose lines come only from a selection takes none.
    void barcodeScanned(KeyEvent& key) {
        key.swallow();
        if (IslemsizKayitYok && tmpDetail.State() == dsInsert) {
            DBGDetailBand.HideEdit(false);
            MsgUyar(LineOfNoSource, mtWarning);
            tmpDetail.Cancel();
            return;
        }
        GridColumn& barcode = *DBGDetailBand.FocusedColumn();
        DBGDetailBand.HideEdit(true);
        DBGDetailBand.setFocusedColumn(barcode);
    }

    /// A package scanned twice, or one that an import named and none is, goes again at once.
    void tmpStockTransferPackAfterPost() {
        DataSet& row = tmpStockTransferPack;
        if (OnLoadTmp)
            return;
        const int package = row["PPACKAGEID"].AsInteger();
        int same = 0;
        for (DataRow other : row.rows())
            same += other["PPACKAGEID"].AsInteger() == package;
        if (package == 0 || same > 1)
            row.Delete();
    }

    void MenuItemVeriAlOlay(int definitionId) override {
        missingPackages.clear();
        TfrmFISCLASS::MenuItemVeriAlOlay(definitionId);
        if (missingPackages.isEmpty())
            return;
        QStringList quoted;
        for (const QString& number : missingPackages)
            quoted << QuoteStr(number);
        MsgUyar(quoted.join(", ") + " Nolu Top(lar) Yok.");
    }

    /// The packages that lie in another warehouse than the exit one leave the slip; the lines are made again from
    /// the stock that the rest hold, one line a stock and grade.
    void PaketToDetay() {
        DataSet& packs = tmpStockTransferPack;
        if (packs.State() == dsInsert && packs["PPACKAGEID"].AsInteger() == 0)
            packs.Cancel();
        else if (packs.editing())
            packs.Post();
        if (packs.IsEmpty())
            return;
        const int exitDepot = qryMaster["DEPOTIDEXIT"].AsInteger();
        QString removed;
        packs.First();
        while (!packs.Eof()) {
            if (packs["DEPOTIDENTRY"].AsInteger() == exitDepot) {
                packs.Next();
                continue;
            }
            removed += packs["PPACKAGENO"].AsString() + "(" + packs["PPACKAGEID"].AsString() + "),";
            packs.Delete();
        }
        if (!removed.isEmpty())
            MsgUyar("Paket Nolar :" + removed +
                        "\r Yukardaki Paketlerin Bulunduğu Depo İle Transfer Çıkış Deposu Farklı...",
                    mtError);
        tmpDetail.EmptyTable();
        if (packs.IsEmpty())
            return;
        if (qryMaster["DEPOTIDENTRY"].AsInteger() < 1)
            MessageAbort("Paketlerin taşınacağı giriş deposunu seçiniz.", mtWarning);
        QStringList ids;
        for (DataRow row : packs.rows())
            ids << QString::number(row["PPACKAGEID"].AsInteger());
        const TupQuery sums(QString(R"(
            SELECT I.STOCKID, I.GRADEID, MAX(S.STOCKNO) STOCKNO, MAX(S.STOCKNAME) STOCKNAME,
                COUNT(DISTINCT P.PPACKAGEID) QUANTITY2, SUM(I.QUANTITY) QUANTITY, SUM(I.QUANTITY3) QUANTITY3
            FROM PPACKAGE P
            JOIN PPACKAGEITEM I ON I.COMPANYID = P.COMPANYID AND I.CPERIODID = P.CPERIODID AND I.PPACKAGEID = P.PPACKAGEID
            JOIN STOCK S ON S.COMPANYID = I.COMPANYID AND S.STOCKID = I.STOCKID
            WHERE P.COMPANYID = :CI AND P.CPERIODID = :PI AND P.PPACKAGEID IN (%1)
            GROUP BY I.STOCKID, I.GRADEID, P.DEPOTIDENTRY, P.DEPOTIDEXIT ORDER BY MAX(S.STOCKNO))")
                                .arg(ids.join(',')),
                            session().CompanyId, session().CPeriodId);
        for (DataRow sum : sums.rows()) {
            tmpDetail.Append();
            for (const char* name :
                 {"STOCKID", "STOCKNO", "STOCKNAME", "GRADEID", "QUANTITY", "QUANTITY2", "QUANTITY3"})
                tmpDetail[name] = sum[name].value();
            tmpDetail["DEPOTIDEXIT"] = exitDepot;
            tmpDetail["DEPOTIDENTRY"] = qryMaster["DEPOTIDENTRY"].value();
            tmpDetail.Post();
        }
    }

    // Approval, voucher and dispatch

    void miOnayBekFisClick() {
        for (const int receipt : chooseTransfersToApprove(*this))
            approve(receipt);
    }

    void approve(int receipt) {
        guarded([&] {
            qryMasterListReOpen(receipt);
            qryMasterReOpen(-1); // as another workstation may have left it
            qryMasterReOpen(receipt);
            if (qryMaster.IsEmpty())
                return;
            showDetailPage();
            if (qryMaster["APPROVE"].AsBoolean())
                MessageAbort(approvedElsewhere, mtWarning);
            BTNDuzeltClick();
            if (!qryMaster.editing())
                return;
            qryMaster["APPROVE"] = true;
            qryMaster["EMPLOYEEIDDEL"] = session().EmployeeId;
            btnKaydetClick();
        });
    }

    void miSiparisClick() { takeOrderLines(*this); }

    void miLotluTransferClick() { takeLotsOfExitDepot(*this); }

    void miStTraUreGeriAlClick() { takeBackFromProduction(*this); }

    void miMalzemeTalepEslestirClick() {
        if (qryMaster.editing())
            matchMaterialRequests(*this);
    }

    void btnMuhKayitAtClick() override {
        TfrmFISCLASS::btnMuhKayitAtClick();
        if (qryMaster["STATUS"].AsInteger() == StatusCancelled)
            MessageAbort("İptal Edilmiş İşleme Muhasebe Entegrasyonu Yapılamaz!", mtWarning);
        writeVoucher(*this, [this] {
            Root.RootId = documentId();
            Root.RootNo = qryMaster["RECEIPTNO"].AsString();
            Root.TransDate = qryMaster["TRANSDATE"].AsDateTime();
            Root.TransType = qryMaster["TRANSTYPE"].AsInteger();
            Root.TableMaster = &qryMaster;
            Root.TableDetail = &qryDetail;
            Root.SystemCurrCode = session().SystemDoviz;
            Root.FiyatFarki = false;
            StokTransferFisiMuhasebe(Root, false);
        });
    }
};

const RegisterForm<TfrmStokTransfer> transferSlip{"TfrmStokTransfer"};

} // namespace
} // namespace kavrel
