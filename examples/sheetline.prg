  ---:              Sheetline demo station   |   1
  --:               Machine parameters shared by the programs
Label:              Parameters                               # the operator adjusts these in the parameters grid
  Double:           CutTime?=0.5000                          # seconds the knife stays down
  Double:           PressTime?=1.2000                        # seconds of pressing
  Double:           RearCutDelay?=0.2500                     # seconds between cut and rear cut
  Double:           CreasingLimit?=500.0000                  # sheets between two creasings
  Double:           SheetLength?=420.0000                    # millimetres
  -:                Each station's program follows its own program comment.
  ---:              Cutting station
  --:               Cut one sheet
Label:              CutBegin
  -:                knife down, wait CutTime?, knife up, report CutDone
  ---:              Pressing station
  --:               Press one sheet
Label:              PressBegin
  -:                press down, wait PressTime?, press up, report PressDone
