  ---:              Sheetline demo station   |   1
  --:               Machine parameters shared by the programs
Label:              Parameters                               # the operator adjusts these in the parameters grid
  Double:           CutTime?=0.3000                          # seconds the knife stays down
  Double:           PressTime?=0.5000                        # seconds of pressing
  Double:           RearCutDelay?=0.2000                     # seconds between cut and rear cut
  Double:           CreasingLimit?=500.0000                  # sheets between two creasings
  Double:           SheetLength?=420.0000                    # millimetres
  Double:           Sheets?=0.0000                           # sheets cut since start
  Double:           SheetCut?=0.0000                         # the cycle's last cut had a sheet
  ---:              Cutting station
  --:               Cut one sheet: the main window's Cut button starts it
Program:            Cut start Pause, 10
  Post:             2 CutIsNotUp;0;0
  CondAInpOn:       1 Sheet in                               # waits in the card driver for a sheet
  DoAOutOn:         8 Knife down
  Calc:             p CutTime? Push
  Wait:             Pop                                      # the knife's time, through the stack
  DoAOutOff:        8 Knife down
  Calc:             p Sheets? + 1.0000
  Calc:             p SheetCut? = 1.0000
  Post:             1 CutDone;0;0
  Call:             RearCut
  Pause:            
  --:               Lift the knife again once the main window has seen CutDone
Program:            CutLiftUp start Pause, 10
  Wait:             0.100
  Post:             3 CutIsUp;0;0
  Pause:            
  --:               Rear cut, called by Cut
Label:              RearCut
  Calc:             p RearCutDelay? Push
  Wait:             Pop
  Post:             7 RearCutDone;0;0
  Post:             8 RearCutIsUp;0;0
  Repeat:           
  ---:              Pressing station
  --:               Press one sheet
Program:            Press start Pause, 10
  Post:             5 PressIsNotUp;0;0
  Calc:             p PressTime? Push
  Wait:             Pop
  Post:             4 PressDone;0;0
  CalcVParam:       p FormCreasing.ParamCreasingCounter + 1.0000 # one more sheet towards the next creasing
  Pause:            
  --:               Lift the press again once the main window has seen PressDone
Program:            PressLiftUp start Pause, 10
  Wait:             0.100
  Post:             6 PressIsUp;0;0
  Pause:            
  --:               The cycle the demo runs by itself: cut, lift, press, as long as it runs
Program:            Cycle start Begin, 50
Label:              Begin
  Calc:             p SheetCut? = 0.0000                     # cleared: the cut tells when it cut
  Start:            Cut
  Wait:             0.500
  Start:            CutLiftUp
  Wait:             0.200
  ParamCond:        p SheetCut? = 1.0000                     # no press without a sheet cut
  IfFalseGoto:      Begin
  Start:            Press
  Wait:             0.800
  Start:            PressLiftUp
  Wait:             0.200
  ParamCond:        p Sheets? < 3.0000
  IfTrueGoto:       Begin
  Pause:            
  ---:              Creasing station: the creasing panel's buttons start these
  --:               "Do creasing": fill the crease (the panel does not start it while the level is low)
Program:            Creasing0 start Pause, 10
  Post:             41 CreasingStart;0;0
  Wait:             1.000
  Post:             42 CreasingOK;0;0
  Pause:            
  --:               "Creasing 1": the tool down until the crease is pressed in
Program:            Creasing1 start Pause, 10
  Post:             41 CreasingStart;1;0
  DoAOutOn:         24 Crease 1 down
  Wait:             0.300
  DoAOutOn:         17 i creasing preasure 1                 # the simulated machine: pressure under the tool
  Wait:             0.700
  DoAOutOff:        24 Crease 1 down
  DoAOutOff:        17 i creasing preasure 1
  Post:             42 CreasingOK;1;0
  Pause:            
  --:               "Creasing 2": the same on line 2
Program:            Creasing2 start Pause, 10
  Post:             41 CreasingStart;2;0
  DoAOutOn:         25 Crease 2 down
  Wait:             0.300
  DoAOutOn:         18 i creasing preasure 2                 # the simulated machine: pressure under the tool
  Wait:             0.700
  DoAOutOff:        25 Crease 2 down
  DoAOutOff:        18 i creasing preasure 2
  Post:             42 CreasingOK;2;0
  Pause:            
  --:               A creasing button pressed: whatever creases stops, the tools go up
Program:            CreasingStopAll start Pause, 10
  Pause:            Creasing0
  Pause:            Creasing1
  Pause:            Creasing2
  DoAOutOff:        24 Crease 1 down
  DoAOutOff:        25 Crease 2 down
  DoAOutOff:        17 i creasing preasure 1
  DoAOutOff:        18 i creasing preasure 2
  Pause:            
  --:               The creasing panel closed: as a button pressed
Program:            CreasingStop start Pause, 10
  Start:            CreasingStopAll
  Pause:            
