#pragma once

#include <memory>
#include <optional>
#include <string>

#include "main/lx/purchases/Step1.h"
#include "main/lx/purchases/Step2.h"
#include "platform/data/XmlNode.h"
#include "platform/display/Container.h"

// The two explanation pages before the buyer questions: page 1 greets the user with the
// artwork and its artist, page 2 explains; "steps-completed" {} when page 2 is done.
class PurchaseFlow : public platform::Container {
public:
    static constexpr const char* STEP1_SYMBOL = "purchaseFlowStep1";
    static constexpr const char* STEP2_SYMBOL = "purchaseFlowStep2";

    void build(const std::string& work, const std::string& artist, const platform::XmlNode& conf);
    void rebuild(const std::string& work, const std::string& artist);
    void showMe(double delay = 0, bool skipFirst = false, bool noNext = false);
    bool checkFlow() const;
    void init(double W, double realH, double H, double S);

    const std::shared_ptr<purchases::Step1>& step1() const { return _step1; }
    const std::shared_ptr<purchases::Step2>& step2() const { return _step2; }

private:
    void stepCompleted(const platform::DisplayObject* page);

    std::shared_ptr<purchases::Step1> _step1;
    std::shared_ptr<purchases::Step2> _step2;
    bool _noNext = false;
    std::optional<platform::XmlNode> conf;
    bool _built = false;
    purchases::FlowPage::Layout resizeInfo;
};
