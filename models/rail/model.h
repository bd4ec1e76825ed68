/*
 * Describes one model to the shared code as a single compile-time constant, so that code can
 * choose its behaviour from kModel. SwingCover and FixJ, for instance, test a flag with if
 * constexpr and here return 0 at once. The header includes nothing, so ModelTraits must be
 * declared before it is read in.
 */
#pragma once
// ZIFFRAIL, the railway machine: three wheels and a settable reflector with a window of
// its own, no plugboard.

namespace ZIFFRA_NS {

inline constexpr ModelTraits kModel = {
    .hasPlugboard = false,
    .hasCover = false,
    .hasSettableReflector = true,
    .hasFourthWindow = true,
    .hasPhotograph = false,
    .hasPeriodCommand = false,
    .hasLampFilter = false,
    .hasLeftTurnover = false,
    .fixesLampJ = false,
    .movingWheels = 3,
    .wheelCount = 3,
    .reflectorCount = 1,
    .cliName = "rail",
    .programName = "ziffrail",
    .cliPositionExamples = "\"AAAA\", \"01 01 01 01\" or \"1,1,1,1\"",
    .cliWheelExample = "\"III I II\" or \"III,I,II\"",
    .cliKeyLineExample = "\"UKW III I II 03 02 26 17\"",
    .cliKeyLineFields = "the reflector, the wheels left to right, the rings (reflector first)",
    .reflectorNames = {"UKW"},
    .settingsFile = "ZIFFRAIL.INI",
    .photoFile = nullptr,
    .machineLetter = nullptr,
    .settingsWheelsFromRight = true,
    .resetGraysPrintPair = false,
    .panelTitle = "Railway Ziffra",
    .panelTitleAgain = "Ziffra",
    .plateText = {"Railway", "ZIFFRA"},
    .plateFirstRoundsUp = true,
    .startGreeting = "Railway Ziffra\nCipher Simulator\n\n",
    .instanceCaption = "ZIFFRA-R",
    .aboutDialog = "DialDist",
    .aboutNoticeLine = 109,
    .aboutOkButton = 103,
    .aboutCaption = "Railway Ziffra",
    .dedicationCaption = "Railway Ziffra",
    .wheelNotes = {{"I", "V\tN\t"}, {"II", "M\tE\t"}, {"III", "G\tY\t"}},
    .reflectorInfo = {"UKW"},
    .printHeading = "Ziffra-R Simulator For Windows.  ",
    .printDateOnOwnLine = true,
    .printKeepsLettersOnly = true,
    .printMapName = "Ziffra-R   ",
    .programUsage =
        "Usage: ziffrail [--help]\n"
        "The railway rotor cipher machine on the desktop. It ignores its command line, but for\n"
        "  --help   show this text and end\n"
        "\n"
        "The program needs a display; on a machine without one, run it under xvfb-run.\n",
};

}  // namespace ZIFFRA_NS
