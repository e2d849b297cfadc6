#pragma once
// What every integrator's module offers, and how one is made.

#include "edocuments/providers/provider.h"

#include <QStringList>
#include <functional>
#include <optional>

namespace kavrel {

class Component;
class DataSet;
class TupLabel;
class TdataModuleDocument;

enum TISoap { isDTP, isING, isFIT, isPARK, isEDM };
enum TeDocDirection { edocIn, edocOut };

/// What a window that works on e-documents works on: the desks of incoming and outgoing invoices, dispatches,
/// e-archive invoices and producer receipts. A form that is no desk works on outgoing invoices.
struct DeskDocuments {
    TDocumentType kind = dteInvoice;
    TeDocDirection direction = edocOut;

    bool are(TDocumentType wanted, TeDocDirection way) const { return kind == wanted && direction == way; }
};

/// The role of such a desk, which declares what it works on; the modules ask it of the form that called them.
class EDocumentDesk {
public:
    virtual ~EDocumentDesk() = default;
    DeskDocuments deskDocuments;

    /// The label that counts the documents of a listing as they come; null on a desk that lists none.
    virtual TupLabel* listingGauge() { return nullptr; }
    /// Whether the user wants only the documents that await an answer listed.
    virtual bool listsOnlyAwaiting() const { return false; }
};

/// What the component works on, if it is a desk; nothing when it is none.
std::optional<DeskDocuments> deskDocumentsOf(const Component* component);

/// The integrator whose code stands before the first "_" of a provider's name.
std::optional<TISoap> integratorOf(const QString& providerName);

/// What an integrator knows of one document.
struct rSorguYaniti {
    QDateTime alimTarihi;
    QString aciklama, belgeNo;
    int durum = 0;
    QString ettn;
    QDate gonderimTarihi, olusturmaTarihi;
    int gonderimDurumu = 0, gonderimCevabiKodu = 0;
    QString gonderimCevabiDetayi, yanitDetayi;
    int yanitDurumu = 0;
    QString yanitGonderimCevabiDetayi;
    int yanitGonderimCevabiKodu = 0, yanitGonderimDurumu = 0;
};

/// The document that an integrator's error is about: its UUID, then its number.
struct RErrMsg {
    QStringList Msg;

    void Clear() { Msg.clear(); }
    void Add(const QString& text, bool clearFirst = false) { Msg = (clearFirst ? QStringList() : Msg) << text; }
};

/// `scenario` is the name of a `TFaturaSenaryo`, `alias` the receiver's mailbox. An off-line document is only
/// prepared. An empty `existingEttn` takes the document's stored UUID, or else a new one.
class IeDocumentIntf {
public:
    virtual void SetProviderAyarlar(const ProviderRef& provider, const QString& companyCode) = 0;

    // Sending answers "ok", or a text that holds "* Hata:".
    virtual QString SendeDocumentData(int receiptId, const QString& receiverTaxNo, const QString& alias,
                                      const QString& scenario, TDocumentType kind, bool offline) = 0;
    virtual QString SendEArchiveData(int receiptId, const QString& scenario, bool offline, const QString& existingEttn,
                                     TDocumentType kind) = 0;

    /// The aliases of a taxpayer, in the module's own table; null when they could not be read.
    virtual DataSet* GetCustomerByVN(const QString& taxNo, const TDocumentsType& kinds) = 0;

    virtual void ShowPdf(const QString& file, int receiptId, TDocumentType kind) = 0;
    /// Into the document tables. 0 when read, -1 without the file, -2 when it holds no document.
    virtual int UBLDocumentReader(const QString& file, TDocumentType kind) = 0;

    // These build the document that the module has opened, and pack it.
    virtual QByteArray GenerateEfaturaZIP_Data(int receiptId, const QString& scenario, bool offline,
                                               const QString& existingEttn, TDocumentType kind) = 0;
    virtual QString GenerateEfaturaBase64_Data(int receiptId, const QString& scenario) = 0;
    /// Empty for an off-line document, which is only saved.
    virtual QByteArray GenerateEDocumentByte_Data(int receiptId, const QString& scenario, TDocumentType kind,
                                                  bool offline, const QString& existingEttn) = 0;

    /// The program's message for an integrator's error text.
    virtual QString eMsgAnalysis(const QString& message, const RErrMsg& document, bool keepMessage) = 0;

protected:
    ~IeDocumentIntf() = default;
};

using ProviderModule = std::unique_ptr<TdataModuleDocument>;

/// Makes a module class known to the factory; see `RegisterProviderModule`.
void registerProviderModule(const QString& className, std::function<ProviderModule()> make);

///     const RegisterProviderModule<TdmDTP> registered("TdmDTP");
template <class Module>
struct RegisterProviderModule {
    explicit RegisterProviderModule(const QString& className) {
        registerProviderModule(className, [] { return std::make_unique<Module>(); });
    }
};

/// The module of the first integrator whose code the name contains; null without one. `user` is the form that asks
/// for it: one whose class name holds "Gelen" works on incoming documents.
ProviderModule CreateDocumentModule(const QString& providerName, const Component* user = nullptr);

/// The provider's module, set up for it; for null, that of the default e-invoice provider. Raises without one.
ProviderModule CreateEProviderModule(ProviderRef provider, const Component* user = nullptr);

/// The log-in ticket of a kind, which all modules share; empty until one logs in.
QString& eDocumentAuthorization(TDocumentType kind);

/// For a desk that closes: forgets all tickets.
void FreeDocumentModules();

} // namespace kavrel
