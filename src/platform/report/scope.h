#pragma once

#include "platform/data/query.h"
#include "platform/report/report.h"
#include "platform/script/script.h"

namespace kavrel::report {

/// A dataset as one run reads it: by a row number of its own, so that the program's cursor stays where it is.
struct Source {
    DataSet* data = nullptr;
    int row = -1; ///< -1 outside its bands: the dataset's current row
    int line = 0; ///< rows printed so far

    std::unique_ptr<TupQuery> ownQuery;
    std::vector<script::Expression> parameters;
    Values openedWith;
    qint64 checkedAt = -1;
};

/// All that the expressions and the script of one run can see.
class Scope : public script::Host {
public:
    explicit Scope(Report& report);

    std::optional<Value> read(const QString& name) override;
    bool write(const QString& name, const Value& value) override;
    std::optional<Value> call(const QString& name, const Values& arguments) override;

    /// Open and up to date with its parameters; null when there is no dataset of this name.
    Source* source(const QString& upperName);
    void moveTo(Source& source, int row);

    Report& report;
    script::Program program;
    std::vector<Source*> running; ///< the datasets whose rows are being printed, the innermost last
    int page = 0;
    bool lastPage = false; ///< while the footer of the last page is printed

    /// Stands for the number of pages in texts until that is known.
    static constexpr QChar TotalPagesMark{0xE000};

private:
    void addQuery(const Node& query);
    void refresh(Source& source);
    std::optional<Value> fieldOf(const Source& source, QStringView name) const;
    std::optional<Value> readMember(const QString& owner, QStringView member);

    std::map<QString, Source> sources;
    qint64 changes = 0; ///< counts moves and assignments, after which parameters may differ
};

} // namespace kavrel::report
