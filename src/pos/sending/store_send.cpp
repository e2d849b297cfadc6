#include "pos/sending/store_send.h"

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/messages/dialogs.h"
#include "core/messages/status.h"
#include "core/session/clock.h"
#include "platform/data/database.h"
#include "platform/os/error.h"
#include "pos/enpos/enpos_exchange.h"
#include "pos/files/register_files.h"
#include "pos/inter/inter_files.h"
#include "pos/library/pos_library.h"
#include "pos/makes/make_files.h"

#include <set>

namespace kavrel::pos {
namespace {

struct Send {
    const SendOptions& options;
    InterFiles& inter = interFiles();
    int rememberedBranch = -1;

    static bool waitingAtRegister(const Register& kasa) {
        return GetMessageFileStatusCode(KindInter, GetPosKonYol(kasa), kasa.number) == 1;
    }

    void produceInterFiles(const Register& kasa) {
        switch (options.products) {
        case SendOptions::AllProducts:
            if (!inter.SendUrunList(KindNormal, kasa.number, options.from, options.to))
                throw Abort();
            break;
        case SendOptions::ChangedProducts:
            if (!inter.SendUrunList(KindChanged, kasa.number, options.from, options.to))
                throw Abort();
            break;
        case SendOptions::WholesalePrices:
            if (!inter.SendUrunList(KindWholesale, kasa.number, options.from, options.to))
                throw Abort();
            break;
        case SendOptions::InstalmentPrices:
            inter.SendTaksitliFiyatDat(kasa.number);
            return;
        default:
            break;
        }
        if (options.programFile == SendOptions::Program)
            inter.SendProgramDat(kasa.number, "PROGRAM");
        if (options.programFile == SendOptions::Program2)
            inter.SendProgramDat(kasa.number, "PROGRAM2");
        if (options.customers)
            inter.SendCariList(kasa.number);
        if (options.cashiers)
            inter.SendKasiyer(kasa.number);
        if (options.promotions)
            inter.SendPromosyon(kasa.number);
        if (options.instalments)
            inter.SendTaksitDat(kasa.number);
        if (options.currencies)
            inter.SendDoviz(kasa.number);
        if (options.mixedBoxes)
            inter.SendRamazanPaketi(kasa.number);
        if (options.points)
            inter.SendPuan(kasa.number);
        if (options.messages) {
            inter.SendMusBilgiDat(kasa.number, "DIPNOTH", options.messageToAll);
            inter.SendMusBilgiDat(kasa.number, "DIPNOTM", options.customerMessage);
        }
    }

    /// The registers of a branch share their folders, so a later one takes the files of the first by its own name.
    void copyInterFiles(const Register& kasa) {
        if (options.products == SendOptions::AllProducts)
            UrunDosyalariniIlgiliKasayaKopyala(KindNormal, kasa);
        if (options.products == SendOptions::ChangedProducts)
            UrunDosyalariniIlgiliKasayaKopyala(KindChanged, kasa);
        if (options.programFile == SendOptions::Program)
            CopyProgramDat(kasa, "PROGRAM");
        if (options.programFile == SendOptions::Program2)
            CopyProgramDat(kasa, "PROGRAM2");
        const auto copy = [&](bool ticked, std::initializer_list<const char*> names) {
            if (ticked)
                for (const char* name : names)
                    DosyaAdiDegistir(kasa, name);
        };
        copy(options.customers, {"CARI.DAT", "CARINO.IDX", "CARIKOD.IDX", "PROVIZYO.DAT"});
        copy(options.cashiers, {"KASIYER.DAT", "YETKI.DAT"});
        copy(options.promotions, {"PROMO.DAT", "NOPROMO.DAT"});
        copy(options.instalments, {"TAKSIT.DAT"});
        copy(options.currencies, {"DOVIZKUR.DAT"});
        copy(options.mixedBoxes, {"KARMA.DAT"});
        copy(options.points, {"PUAN.DAT", "URUNPUAN.DAT"});
    }

    /// The registers whose tables were filled, which are told to load them once every register was served.
    std::vector<QString> enposServed;

    /// The ENPOS registers whose user chose not to go on past their last message.
    std::set<QString> enposSkipped;

    static void connectEnpos(EnposExchange& enpos, const QString& number) {
        if (!enpos.Baglan(number))
            throw Error(number + " Nolu Yazar Kasanın sunucu veritabanına bağlanılamadı.");
    }

    /// Before the send's transaction: asks of an ENPOS register whose last message is not done whether to go on.
    void askEnpos(const ListedRegister& listed) {
        EnposExchange& enpos = enposExchange();
        connectEnpos(enpos, listed.number);
        enpos.YazarKasaTanimKontrol(listed.number);
        const QString state = enpos.GetMesajDosyasiDurumu(listed.number);
        if (!state.startsWith("3") && !MsgSor(listed.number + " Nolu Yaza Kasanın " + state + "\nDevam Edilsinmi?"))
            enposSkipped.insert(listed.number);
    }

    void sendToEnpos(const ListedRegister& listed) {
        if (enposSkipped.contains(listed.number))
            return;
        EnposExchange& enpos = enposExchange();
        const Register kasa = readRegister(listed.number);
        connectEnpos(enpos, kasa.number);
        // A table is refilled whole or kept as the register last loaded it.
        sql::Transaction serverWork(enpos.serverConnection());
        if (kasa.branchId != rememberedBranch) {
            rememberedBranch = kasa.branchId;
            switch (options.products) {
            case SendOptions::AllProducts:
            case SendOptions::WholesalePrices:
                enpos.SendUrunList(KindNormal, kasa.number, QDateTime(), ServerNow());
                break;
            case SendOptions::ChangedProducts:
                enpos.SendUrunList(KindChanged, kasa.number, options.from, options.to);
                break;
            default:
                break;
            }
            if (options.products != SendOptions::InstalmentPrices) {
                if (options.eInvoiceCustomers)
                    enpos.SendEFaturaCari();
                if (options.customers)
                    enpos.SendCariList();
                if (options.cashiers)
                    enpos.SendKasiyer(kasa.number);
            }
        }
        serverWork.commit();
        enposServed.push_back(kasa.number);
    }

    void firstPass(const ListedRegister& listed) {
        if (listed.type == "ENPOS") {
            sendToEnpos(listed);
            return;
        }
        if (listed.type == "INTER") {
            const Register kasa = readRegister(listed.number);
            if (waitingAtRegister(kasa)) {
                MsgUyar(kasa.number + " Nolu Yazarkasaya daha önceki veri gönderilememiş.");
                return;
            }
            if (kasa.branchId != rememberedBranch) {
                rememberedBranch = kasa.branchId;
                produceInterFiles(kasa);
            } else {
                copyInterFiles(kasa);
            }
            return;
        }
        if (listed.type == "TOSHIBA") {
            if (options.products == SendOptions::AllProducts)
                SendUrunListToshiba(KindNormal, listed.number, options.from, options.to);
            if (options.products == SendOptions::ChangedProducts)
                SendUrunListToshiba(KindChanged, listed.number, options.from, options.to);
            if (options.customers) {
                SendCariListToshiba(listed.number);
                runGeniusTransfer(listed.number, GeniusTransfer::Customers);
            }
            if (options.products != SendOptions::NoProducts)
                runGeniusTransfer(listed.number, GeniusTransfer::Products);
            return;
        }
        if (listed.type == "IBM") {
            const Register kasa = readRegister(listed.number);
            RecordFile(GetPosGenelYol(kasa) + "IBMSTOCK.GTF").close();
            SendUrunListIBM(KindNormal, kasa.number);
            return;
        }
        if (listed.type == "NCR-TERA") {
            const Register kasa = readRegister(listed.number);
            RecordFile(GetPosGenelYol(kasa) + "CONDTIMP.DAT").close();
            SendCariListNCRTera(kasa.number);
            SendUrunListNCRTera(KindNormal, kasa.number);
            SendKasiyerNCRTera(kasa.number);
            return;
        }
        if (listed.type == "TOLVANE" || listed.type == "HUGIN425" || listed.type == "HUGINPOS" ||
            listed.type == "SHARP495" || listed.type == "ESCORT" || listed.type == "IBMENTRY")
            return;
        throw Error(listed.number + " Nolu Yazar Kasanın tipi (" + listed.type +
                    ") için veri gönderimi bu programda yok.");
    }

    void secondPass(const ListedRegister& listed) {
        if (listed.type == "ENPOS") {
            const int code = enposMessageCode(options);
            if (code <= 0 || std::find(enposServed.begin(), enposServed.end(), listed.number) == enposServed.end())
                return;
            EnposExchange& enpos = enposExchange();
            connectEnpos(enpos, listed.number);
            enpos.MesajDosyasiOlustur(listed.number, code);
            return;
        }
        if (listed.type != "INTER")
            return;
        const Register kasa = readRegister(listed.number);
        if (waitingAtRegister(kasa))
            return;
        const QString folder = GetPosGenelYol(kasa), extension = PosFileExtension(kasa);
        const QString line = interMessageLine(
            options, [&](const QString& stem) { return DosyaBoyutu(folder + stem + "." + extension) > 0; },
            [&](const QString& stem) { return DosyaBoyutu(folder + stem + "." + extension) < 0; });
        if (!line.isEmpty())
            inter.MesajDosyasiOlustur(kasa.number, line);
    }
};

} // namespace

void sendToRegisters(const SendOptions& options, const std::vector<ListedRegister>& registers) {
    interFiles().changedProducts.clear();
    enposExchange().changedProducts.clear();
    Send send{options};
    // What the user answers is asked before anything is held, and what the send warns of is shown once it is over.
    for (const ListedRegister& listed : registers)
        if (listed.ticked && listed.type == "ENPOS")
            send.askEnpos(listed);
    WarningsHeld warnings;
    ProgressShow("Yazar Kasaya Veri Gönderiliyor", static_cast<int>(registers.size()));
    const auto closeProgress = qScopeGuard([] { ProgressClose(); });
    Transaction transaction(db());
    int position = 0;
    for (const ListedRegister& listed : registers) {
        ProgressStep("Yazar Kasaya Veri Gönderiliyor", ++position);
        if (listed.ticked)
            send.firstPass(listed);
    }
    for (const ListedRegister& listed : registers)
        if (listed.ticked)
            send.secondPass(listed);
    transaction.commit();
    ProgressClose();
    warnings.show();
}

void flagTolvane(const QString& registerNo) {
    ExecuteTempSQL("UPDATE ELTERMINALI SET POSMESSAGE = '1001' WHERE" + CompanyPeriodCond() +
                       " AND ELTERMINALINO = :NO",
                   {registerNo});
}

QString tolvaneState(const QString& registerNo) {
    const QString message =
        db().scalar("SELECT POSMESSAGE FROM ELTERMINALI WHERE" + CompanyPeriodCond() + " AND ELTERMINALINO = :NO",
                    registerNo)
            .toString();
    return message == "1002" ? "İşlem Başarılı" : "Yazar Kasanın İşlem Yapması Bekleniyor";
}

} // namespace kavrel::pos
