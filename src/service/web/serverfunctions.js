// The REST methods of the reporting service, each a function that answers the "result" array of its reply.
var TServerMethods1 = (function () {
    var session = "";
    function call(method, parameters) {
        var headers = { "Content-Type": "application/json" };
        if (session) headers["Pragma"] = "dssession=" + session;
        return fetch("/datasnap/rest/TServerMethods1/" + method, {
            method: "POST", headers: headers, body: JSON.stringify(parameters)
        }).then(function (reply) {
            var pragma = reply.headers.get("Pragma") || "";
            var found = /dssession=([^,]+)/.exec(pragma);
            if (found) session = found[1];
            return reply.json();
        }).then(function (answer) { return answer.result; });
    }
    var methods = {};
    ["SetApiKey", "ExecuteSQL", "GetDataJSON", "GetQueryResult", "IsLockedRecord", "ClearLockedRecord",
     "CloseSessionByClient", "StartTrans", "CommitTrans", "RollBackTrans"].forEach(function (name) {
        methods[name] = function () { return call(name, Array.prototype.slice.call(arguments)); };
    });
    return methods;
})();
