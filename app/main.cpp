#include "app/Form1.h"
#include "platform/Application.h"

int main(int argc, char **argv)
{
    TApplication application(argc, argv);
    SetApplicationTitle(QStringLiteral("Nagix"));
    TForm1 form;
    form.show();
    return application.exec();
}
