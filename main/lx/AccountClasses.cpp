#include "main/lx/AccountClasses.h"

#include "main/lx/QuizPoint.h"
#include "main/lx/QuizPointImages.h"

void AccountClasses::registerAll(platform::DesignLibrary& library) {
    library.registerClass<QuizPoint>("QuizPoint");
    library.registerClass<QuizPointImages>("QuizPointImages");
}
