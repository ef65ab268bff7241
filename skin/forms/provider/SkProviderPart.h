// TSkProviderPart: the base of the parts a skin provider owns (its painter,
// frame metrics, caption buttons, region...). Each part is made with its
// provider, reaches it through owner_ and lives exactly as long as it: it is
// neither copied nor moved.
#pragma once

namespace ad::skin::forms {

class TSkinProvider;

class TSkProviderPart {
public:
    TSkProviderPart(const TSkProviderPart&) = delete;
    TSkProviderPart& operator=(const TSkProviderPart&) = delete;

protected:
    explicit TSkProviderPart(TSkinProvider& owner) : owner_(owner) {}
    ~TSkProviderPart() = default;

    TSkinProvider& owner_;
};

}  // namespace ad::skin::forms
