#pragma once
// The company's accounts at integrators, from EINVENTEGRATOR.

#include "edocuments/providers/kinds.h"

#include <QDateTime>
#include <memory>
#include <vector>

namespace kavrel {

/// The settings of one account.
struct tEProvider {
    explicit tEProvider(const QString& name = {}, const QString& serviceUrl = {}, const QString& userListUrl = {});

    /// The tax number, or else the identity number.
    QString GetTCKVKN() const { return VKN.isEmpty() ? TCK : VKN; }

    QString Provider; ///< the integrator's code, with a suffix for all but e-invoices: "DTP", "DTP_eArsiv"
    QString Description, CallerID;
    int UNIID = 0, CompanyID = 0, ProviderId = 0;
    bool IsDefault = false, ProviderEarsiv = false, TestAccount = false;

    QString Corporate, UserName;
    QString Password; ///< deciphered: never shown, logged or saved
    QString wsURL, IrsWsURL, MusWsURL, wsUserURL;
    QString Etiket, EtiketPK; ///< the company's sender and receiver labels
    QString SubeKodu, DataMapperFile;

    QDateTime RegisterDate, RegisterDateeArsiv, RegisterDateeDesPatch; ///< invalid when not registered
    QDate FaturaTarih;                                                 ///< of the document last built

    QString TempCode;
    bool TempFromReceipt = false, SerieFromGroup = false, SerieFromReceiptType = false, TempManual = false;
    bool eDocSendNow = false, DocSendToDraft = false, isOffLine = false;

    // The company and its branch, as documents name them
    QString CompanyName, VKN, TCK, TICSICNO, MERSISNO;
    QString A_ContactName, A_WEB, A_Country, A_City, A_Address1, A_Address2, A_Address3, A_Town, A_PostCode,
        A_PhoneAreaCode, A_Phone1, A_Fax, A_Email, A_TaxOffice;
    QString S_BranchName, S_Country, S_City, S_Address1, S_Address2, S_Address3, S_Town, S_PostCode, S_PhoneAreaCode,
        S_Phone1, S_Fax, S_Email, S_TicSicNo;
};

/// Lists and modules share a provider, which lives as long as any of them holds it.
using ProviderRef = std::shared_ptr<tEProvider>;

class tProviderList {
public:
    explicit tProviderList(int companyId = -1) : thisCompanyID(companyId) {}

    int Count() const { return static_cast<int>(providers.size()); }
    ProviderRef Get(int index) const; ///< null outside the list
    void setItem(int index, ProviderRef provider);
    int Add(ProviderRef provider); ///< answers its index
    ProviderRef New(const QString& name);
    bool Delete(int index);
    void Clear() { providers.clear(); }
    auto begin() const { return providers.begin(); }
    auto end() const { return providers.end(); }

    /// Read again from the database; null when it is not in the list.
    ProviderRef GetByID(int id) const;
    /// The kind's default account, or else its first; null without one.
    ProviderRef GetDefaultProvider(TDocumentType kind) const;

    // These replace the contents.
    void AddProviderFromDB(const QString& select);
    void AddProviderFromDB(int companyId, TDocumentType kind);
    /// By looser conditions, followed by `extraCondition`: " AND ..." or " ORDER BY ...".
    void AddProviderFromDB2(int companyId, TDocumentType kind, const QString& extraCondition = {});
    /// What `AddProviderFromDB2` would leave in `ProviderListFilter`.
    static QString ReGenerateGlbMsg(TDocumentType kind, const QString& extraCondition = {});

    int thisCompanyID;

private:
    std::vector<ProviderRef> providers;
};

tProviderList& ProviderList();
/// The condition on EINVENTEGRATOR by which the list was last loaded, for pick lists.
inline QString ProviderListFilter;

/// The provider last chosen on a desk.
ProviderRef CurrentProvider();
void SetCurrentProvider(ProviderRef provider); ///< ignores null

void ReloadProvider(tEProvider& provider);
/// " and ..." on the code name alone.
QString GetProviderCodeFilter(TDocumentType kind);

/// Loads `ProviderList` with the company's accounts of the kind, and answers their default; null without any.
ProviderRef GetDefaultEProvider(TDocumentType kind);

/// The company's own name, number and address, without any account.
tEProvider companyAsSender();

} // namespace kavrel
