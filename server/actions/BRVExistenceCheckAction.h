#pragma once

#include "server/actions/BRVAction.h"

// An existence check: posts what its delegate gives and reads no reply. Only the network test
// reports to the delegate.
template <typename DelegateType>
class BRVExistenceCheckAction : public BRVAction<DelegateType> {
protected:
    static constexpr ActionRow rowFor(std::string_view path) {
        return {
            .path = path,
            .method = ActionMethod::Post,
            .statusTest = Check::None,
            .dealsWithServerError = false,
        };
    }

private:
    void succeed(DelegateType&, const std::optional<core::Value>&, const net::HttpRequestPtr&) final {}
    void fail(DelegateType&) final {}
};
