#pragma once

#include <QDateTime>
#include <QList>
#include <QStringList>

namespace kavrel {

/// The values of `LangId` that have texts of their own.
enum Language { LangTurkish = 1, LangEnglish = 2, LangRussian = 3, LangBulgarian = 10 };

/// The state of the running program and of its log-on, and nothing else: the routines that work on it are free
/// functions, and a cache or list lives with the routines that fill it. Folders end with "/".
struct TfrmFinansLib {
    // The program
    QString ProgramName; ///< In capitals: "KAVREL", "VOVUDIV".
    int LangId = LangTurkish;
    bool RunLang = false; ///< The texts shown are recorded for the translators.
    bool UseLanguageFileFromBusinessData = false;

    // The settings file; "-" is an unset value
    QString ServerName = "-";
    QString DataBaseName = "-";
    QString BusinessDataBaseName = "-";
    bool SqlConnectWindows = false; ///< The operating system vouches for the user; no password is sent.
    QString SQlUserName;
    QString SQLUserPsw;
    bool NoTransaction = false;
    bool SCOzelHesap = false;
    QString FormAcilisTipi = "-"; ///< "Max" or "Min": how data forms open.
    QString ServerPrgPath;
    QString RootPath;
    QString ReportPath;
    QString VideoPath;
    QString EFaturaPath; ///< The one folder without a final "/".
    QString VncPath;
    QString tmpPort;

    // The connection
    QString SessionSpid = "0";
    int TransactionId = 0;
    int ServerTimeOffset = 0; ///< Seconds that the server's clock is ahead.

    // The company
    int CompanyId = 0;
    QString CompanyName; ///< The company number, as typed at log-on.
    QString CompanyCurrCode;
    QString SystemDoviz = "TL";
    QString KurFieldParam = "CURRSELL"; ///< The default rate column of GLBCURRTRANS.
    int CompanyTimeOffset = 0;          ///< Hours ahead of UTC; 0 takes the workstation's time zone.
    bool glbCompanyDepartment = false;
    bool glbCompanySendDoc = false;
    bool glbAdvanceSecurity = false;
    bool glbNoLogs = false;
    bool edefterSirketi = false;
    bool iseDocCompany = false;
    bool eDocumentAuthorization = false;
    int glbEArchiveCount = 0;

    // The period
    int CPeriodId = 0;
    QString DonemName;
    QDateTime glbPeriodStart;
    QDateTime glbPeriodFinish;
    QDateTime glbLastProcessDate;
    QString AcilisKosulu;    ///< The condition that hides records before the period's start filter.
    QList<int> otherPeriods; ///< Further periods that the user may see.

    // The branch and the shop
    int SUBEID = 0;
    int CompanyStartId = 0; ///< The branch's keys lie strictly between these two; 0 is no limit.
    int CompanyStopId = 0;
    int CompShopId = 0;

    // The user
    int UserId = 0;
    QString UserCode;
    QString UserName;
    QString UserPass; ///< As typed; never stored, shown or logged.
    QString UserMenuPath;
    bool AdminMode = false;
    bool glbCSAccess = false;
    bool glbReportDesign = false;
    bool glbSpecialUser = false;
    bool glbFastReportEdit = false;
    bool EInvoiceAuth = false;
    int defaultGridHeaderFontSize = 7;

    // The user's employee record
    int EmployeeId = 0;
    int DepartmanOnaySayisi = 0;
    int PersonelOnaySirasi = 0;
    double PerOnayLimiti = 0;
    QString PerOnayDovizi;

    // The reporting service's client
    QString CUserCode;
    QString CPasswd;
    bool ClientHasLogged = false;
    bool ClientHasReseted = false;

    // Messages
    bool pastingFromExcel = false;      ///< Warnings are collected, and the progress window stays.
    bool topluMesajGosterilsin = false; ///< Warnings are collected.
    QStringList topluMesajList;
    bool HtmlDialogsActive = false;

    QString CompanyIdText() const { return QString::number(CompanyId); }
    QString PeriodIdText() const { return QString::number(CPeriodId); }
    bool HasOtherPeriods() const { return !otherPeriods.isEmpty(); }
};

/// The one instance. Only the main thread changes it.
TfrmFinansLib& session();

} // namespace kavrel
