/*
 * Gives the shared code this machine's switches, texts and counts as one constexpr object, under
 * the same name kModel that the railway model uses, so the two headers cannot meet in one
 * namespace. With hasCover and fixesLampJ set, SwingCover goes on to flip opencover and repaint,
 * and FixJ goes on to measure the lamp letter. ModelTraits has to be declared before this header.
 */
#pragma once
// ZIFFSERV, the service machine: three wheels from five, reflector B or C, a plugboard,
// a cover over the wheels.

namespace ZIFFRA_NS {

inline constexpr ModelTraits kModel = {
    .hasPlugboard = true,
    .hasCover = true,
    .hasSettableReflector = false,
    .hasFourthWindow = false,
    .hasPhotograph = true,
    .hasPeriodCommand = true,
    .hasLampFilter = true,
    .hasLeftTurnover = true,
    .fixesLampJ = true,
    .movingWheels = 3,
    .wheelCount = 5,
    .reflectorCount = 2,
    .cliName = "serv",
    .programName = "ziffserv",
    .cliPositionExamples = "\"AAA\", \"01 01 01\" or \"1,1,1\"",
    .cliWheelExample = "\"I II III\" or \"II,IV,V\"",
    .cliKeyLineExample = "\"B I II III 01 01 01 AV BS CG DL FU HZ IN KM OW RX\"",
    .cliKeyLineFields = "the reflector, the wheels left to right, the rings, the plugboard pairs",
    .reflectorNames = {"B", "C"},
    .settingsFile = "ZIFFSERV.INI",
    .photoFile = "ZIFFSERV.BMP",
    .machineLetter = "A",
    .settingsWheelsFromRight = false,
    .resetGraysPrintPair = true,
    .panelTitle = "Ziffra",
    .panelTitleAgain = "ZiffServ",
    .plateText = {"A", "17119 S/jla/43"},
    .plateFirstRoundsUp = false,
    .startGreeting = nullptr,
    .instanceCaption = "ZiffServ",
    .aboutDialog = "DialCopy",
    .aboutNoticeLine = 110,
    .aboutOkButton = 109,
    .aboutCaption = "Service Ziffra",
    .dedicationCaption = "Service Ziffra 'A'",
    .wheelNotes = {{"I", "Y\tQ\t"}, {"II", "M\tE\t"}, {"III", "D\tV\t"}, {"IV", "R\tJ\t"},
                   {"V", "H\tZ\t"}},
    .reflectorInfo = {"UKW B", "UKW C"},
    .printHeading = "Ziffra Simulator For Windows.  ",
    .printDateOnOwnLine = false,
    .printKeepsLettersOnly = false,
    .printMapName = "Ziffra   ",
    .programUsage =
        "Usage: ziffserv [SWITCHES]\n"
        "The service rotor cipher machine on the desktop.\n"
        "\n"
        "Switches are a slash and one character, in either case, and may follow each other\n"
        "without blanks (ziffserv /A/E). They act after the start, once the photograph has gone.\n"
        "  /3, /4   read the settings file again\n"
        "  /A       read the settings file again, and open Inner Settings... at once when it\n"
        "           names a wheel the machine does not know\n"
        "  /E       add the Tools menu, with Print Map and Rotor Period\n"
        "  --help   show this text and end\n"
        "\n"
        "The program needs a display; on a machine without one, run it under xvfb-run.\n",
};

}  // namespace ZIFFRA_NS
