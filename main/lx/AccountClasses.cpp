/*
 * Ties class names used in the design to the C++ types built for them. Each string has to match
 * the design's name exactly, including the intro:: prefix, or the symbol won't find its class.
 */
#include "main/lx/AccountClasses.h"

#include "main/lx/Dots.h"
#include "main/lx/IntroFlow.h"
#include "main/lx/QuizPoint.h"
#include "main/lx/QuizPointImages.h"
#include "main/lx/Quizzes.h"

void AccountClasses::registerAll(platform::DesignLibrary& library) {
    library.registerClass<QuizPoint>("QuizPoint");
    library.registerClass<QuizPointImages>("QuizPointImages");
    library.registerClass<Quizzes>("Quizzes");
    library.registerClass<Dots>("Dots");
    library.registerClass<IntroFlow>("IntroFlow");
    library.registerClass<intro::Step1>("intro::Step1");
    library.registerClass<intro::Step3>("intro::Step3");
    library.registerClass<intro::Step4>("intro::Step4");
}
