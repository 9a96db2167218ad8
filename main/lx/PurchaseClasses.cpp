/*
 * Binds four class names to C++ types in the given design library; the two flow pages are keyed
 * with their namespace, the quiz classes without it.
 */
#include "main/lx/PurchaseClasses.h"

#include "main/lx/DynamicQuizPoint.h"
#include "main/lx/DynamicQuizzes.h"
#include "main/lx/purchases/Step1.h"
#include "main/lx/purchases/Step2.h"

void PurchaseClasses::registerAll(platform::DesignLibrary& library) {
    library.registerClass<purchases::Step1>("purchases::Step1");
    library.registerClass<purchases::Step2>("purchases::Step2");
    library.registerClass<DynamicQuizPoint>("DynamicQuizPoint");
    library.registerClass<DynamicQuizzes>("DynamicQuizzes");
}
