#pragma once

#include "forms/base/data_form.h"
#include "forms/base/root_form.h"

/// The small modal windows that choose companies and branches.
namespace kavrel {

/// One branch. It offers those of the session's company until told otherwise.
class TfrmSubeSec final : public Form {
public:
    TupQuery& qrySube = add<TupQuery>("qrySube");
    TupImageComboBox& cb = add<TupImageComboBox>("cb"); ///< holds the SUBEID

    /// Offers only the branches that the user belongs to.
    void offerBranchesOf(int companyId, int userId);

private:
    void define() override;
    void listBranches();
};

/// Several of the companies that `qrySubeler` lists. The caller may give it another text, and opens it.
class TfrmSubeSecim final : public TfrmupDBForm {
public:
    TupQuery& qrySubeler = ownQuery("qrySubeler", "SELECT COMPANYNO, COMPANYID FROM COMPANY");

    void selectAll() { view().SelectAll(); }
    QList<int> chosenCompanies() const;

private:
    void define() override;
    void FormKeyDown(KeyEvent& key) override;
    GridView& view() const { return *viewOf(qrySubeler); }
};

/// Several of the user's companies, the invisible ones too.
class TfrmSirketSecim final : public TfrmupDBForm {
public:
    QList<int> chosenCompanies();

private:
    void define() override;
    void FormShow() override;

    TupQuery& qryCompany = ownQuery("qryCompany");
    TupMemoryData& tmpCompany = add<TupMemoryData>("tmpCompany");
};

} // namespace kavrel
