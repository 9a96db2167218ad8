#include "main/lx/AccountClasses.h"

#include "main/lx/Dots.h"
#include "main/lx/QuizPoint.h"
#include "main/lx/QuizPointImages.h"
#include "main/lx/Quizzes.h"

void AccountClasses::registerAll(platform::DesignLibrary& library) {
    library.registerClass<QuizPoint>("QuizPoint");
    library.registerClass<QuizPointImages>("QuizPointImages");
    library.registerClass<Quizzes>("Quizzes");
    library.registerClass<Dots>("Dots");
}
