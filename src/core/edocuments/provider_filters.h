#pragma once

namespace kavrel {

/// By `TDocumentType`: the rows of EINVENTEGRATOR that serve the kind, to follow another condition.
inline constexpr const char* providerFilters[] = {
    " and charindex('eArsiv',ENTEGRATORCODE) < 1 and charindex('eIrsaliye',ENTEGRATORCODE) < 1"
    " and EFATURAREGISTERDATE > 0",
    " and charindex('eArsiv',ENTEGRATORCODE) > 0 and charindex('eIrsaliye',ENTEGRATORCODE) < 1"
    " and EARSIVREGISTERDATE > 0 ",
    " and charindex('eArsiv',ENTEGRATORCODE) < 1 and charindex('eIrsaliye',ENTEGRATORCODE) > 0"
    " and EIRSALIYEREGISTERDATE > 0 and ISNULL(EFATURAREGISTERDATE,0) = 0",
    " and charindex('eMustahsil',ENTEGRATORCODE) > 0 and EMUSTAHSILREGISTERDATE > 0 ",
};

} // namespace kavrel
