/*
 * Joins the gate to its two views in both directions. Events from the views are forwarded to the
 * gate's methods, while the gate drives the views through the overrides here. The views are
 * attached to the gate's parent, as siblings of the gate, when first needed. layout() must precede
 * the first buildFlow(), because the flow's pages take their sizes when they are created.
 */
#include "main/lx/PurchaseViews.h"

#include "main/BMEvent.h"
#include "platform/design/DesignLibrary.h"

std::shared_ptr<PurchaseViews> PurchaseViews::create(PremiumInfo& gate) {
    auto quizzes =
        platform::DesignLibrary::instance().build<DynamicQuizzes>(DynamicQuizzes::SYMBOL);
    // Checked before anything is wired, so an object made here has both views and the overrides
    // use them without null checks.
    if (!quizzes) return nullptr;
    auto views = std::make_shared<PurchaseViews>();
    views->gate_ = &gate;
    views->dquizzes_mc = quizzes;
    views->flow_mc = std::make_shared<PurchaseFlow>();
    // The listeners and gate_ hold the gate by bare pointer, so it must outlive these views and
    // their events.
    PremiumInfo* owner = &gate;
    views->flow_mc->addEventListener(BMEvent::STEPS_COMPLETED,
                                     [owner](platform::Event&) { owner->flowCompleted(); });
    quizzes->addEventListener(BMEvent::STEP_COMPLETED, [owner](platform::Event& event) {
        const auto& params = static_cast<BMEvent&>(event).params;
        owner->questionAnswered(static_cast<int>(params.number("question").value_or(0)),
                                static_cast<int>(params.number("answer").value_or(0)));
    });
    quizzes->addEventListener(BMEvent::STEPS_COMPLETED,
                              [owner](platform::Event&) { owner->fixAnsweres(); });
    return views;
}

void PurchaseViews::addOnTop(const std::shared_ptr<platform::DisplayObject>& view) {
    // With no parent on the gate, nothing is attached.
    if (auto* holder = gate_->parent()) holder->addChild(view);
}

void PurchaseViews::buildFlow(const std::string& work, const std::string& artist,
                              const platform::XmlNode& flowConf) {
    flow_mc->build(work, artist, flowConf);
}

void PurchaseViews::showFlow(double delay, bool skipFirst, bool noNext) {
    addOnTop(flow_mc);
    flow_mc->showMe(delay, skipFirst, noNext);
}

bool PurchaseViews::onScreen() const {
    // The flow counts as shown once a page is attached to it; the question view must be both
    // attached and visible.
    return flow_mc->checkFlow() || (dquizzes_mc->parent() && dquizzes_mc->visible());
}

void PurchaseViews::showQuestion(const QuizQuestion& question, double delay) {
    addOnTop(dquizzes_mc);
    dquizzes_mc->build(question);
    dquizzes_mc->showMe(delay);
}

void PurchaseViews::layout(double width, double realHeight, double height, double scale) {
    flow_mc->init(width, realHeight, height, scale);
    dquizzes_mc->setScaleX(scale);
    dquizzes_mc->setScaleY(scale);
    dquizzes_mc->resize(width, realHeight);
}
