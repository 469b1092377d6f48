#include "app/MainWindow.h"
#include "app/Application.h"

int main(int argc, char **argv)
{
    Application application(argc, argv);
    SetApplicationTitle(QStringLiteral("Nagix"));
    MainWindow window;
    window.show();
    return application.exec();
}
