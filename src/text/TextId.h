#pragma once
// The language texts by name. The numbers are the entries' places in the language files
// (data/lang/*.txt) and never change; a name says what the text is for.
namespace mv {

enum class TextId : int {
  // Errors and the reasons shown inside kFileError.
  kNoMemory = 0,
  kFileError = 1,  // "%s (file: %s)": the reason, then the path
  kHeadersIncomplete = 2,
  kCannotOpenLink = 3,
  kCannotOpenMailLink = 4,
  kFileEmpty = 5,
  kCannotOpenFile = 7,
  kCannotReadHeader = 8,
  kAviShorterThanHeader = 9,  // %s the path
  kNotAviForm = 10,
  kNoAviStreamHeader = 11,
  kUnknownOggStream = 12,  // %s the type, %s the path
  kCannotReadOggEnd = 13,
  kNoDataRead = 14,
  kMpegHasDts = 15,
  kMpegHasLpcm = 16,
  kCannotReadCodecDatabase = 17,
  kCannotCreateHeaderDump = 18,  // %s the dump's name
  kExportNotWritten = 19,        // %s the file, %s the reason
  kMissingDecoderFact = 20,       // %s what is missing (and its package): a stream's details
  // Words and formats of the list.
  kSupported = 30,
  kNotSupported = 31,
  kBitRate = 32,
  kFrameRateWhole = 33,
  kFrameRateFraction = 34,
  kChaptersAndTagsLine = 35,  // %d chapters, %s their starts and titles, %s the tags
  kFileDetailsLine = 36,
  kVideoDetailsLine = 37,
  kAudioDetailsLine = 38,
  kExportHeaderLine = 39,
  kFileDialogFilter = 40,
  kWidestAspectLabel = 41,
  kNoPluginVersion = 42,
  kVideoColumnGroup = 43,
  kAudioColumnGroup = 44,
  kFileColumnGroup = 45,
  kBytesUnit = 46,  // then kilobytes, megabytes, gigabytes
  kNotTested = 50,
  // A stream's details line: %d its number, %s what is known of it. Then the words of its flags.
  kVideoStreamLine = 51,
  kAudioStreamLine = 52,
  kSubtitleStreamLine = 53,
  kDataStreamLine = 54,
  kDefaultStreamWord = 55,
  kForcedStreamWord = 56,
  // The offer to install what a file's streams lack to play.
  kInstallDecodersMenuItem = 57,
  kMissingDecodersText = 58,  // followed by the missing decoders, one a line
  kInstallCommandText = 59,   // followed by the command that installs them
  // The main window.
  kMediaPageCaption = 60,
  kMediaPageHint = 61,
  kCodecsPageCaption = 62,
  kCodecsPageHint = 63,
  kSelectFilesCaption = 64,
  kSelectFilesHint = 65,
  kOptionsCaption = 66,
  kOptionsHint = 67,
  kAboutCaption = 68,
  kAboutHint = 69,
  kExportListCaption = 70,
  kExportListHint = 71,
  kQuitCaption = 72,
  kQuitHint = 73,
  kScanSubfoldersCaption = 76,
  kScanSubfoldersHint = 77,
  kSaveHeaderCaption = 78,
  kSaveHeaderHint = 79,
  kClearListCaption = 80,
  kClearListHint = 81,
  kHidePathCaption = 84,
  kHidePathHint = 85,
  kFileDetailsPlaceholder = 86,
  kVideoDetailsPlaceholder = 87,
  kAudioDetailsPlaceholder = 88,
  kVideoCodecsRadio = 89,
  kVideoCodecsRadioHint = 90,
  kAudioCodecsRadio = 91,
  kAudioCodecsRadioHint = 92,
  kPlaybackElementsRadio = 93,
  kPlaybackElementsRadioHint = 94,
  kCodecsColumnIdentifier = 95,  // then state, name, version, package and file
  kSelectFolderCaption = 101,
  kSelectFolderHint = 102,
  kFileDetailsHint = 103,
  kVideoDetailsHint = 104,
  kAudioDetailsHint = 105,
  kOtherElementsRadio = 106,
  kOtherElementsRadioHint = 107,
  kAboutLicenceLabel = 82,
  kAboutVersionLabel = 108,
  kAboutMailLabel = 109,
  kWebLabel = 110,
  kFastScanCaption = 111,
  kFastScanHint = 112,
  kListExportFileName = 113,
  kVideoCodecsExportFileName = 114,
  kFolderDialogInstruction = 118,
  kEnabled = 119,
  kDisabled = 120,
  kEnableMenuItem = 121,
  kDisableMenuItem = 122,
  kCopyInfoMenuItem = 123,
  kScanProgress = 124,
  kCodecsFilterPlaceholder = 125,
  kCodecsFilterHint = 126,
  kScanMessagesCount = 127,  // %d the messages of the last analysis
  kScanMessagesTitle = 128,
  kScanMessagesHint = 129,
  // The Options dialog.
  kOptionsTitle = 130,
  kColumnLabel = 131,
  kLanguageLabel = 132,
  kCancel = 133,
  kOk = 134,
  kSilentCaption = 135,
  kSilentHint = 136,
  kSkipOtherElementsCaption = 137,
  kOfferForFilesCaption = 139,
  kOfferForFoldersCaption = 141,
  kFilesVerb = 143,
  kFoldersVerb = 144,
  kExportColumnsOnlyCaption = 145,
};

}  // namespace mv
