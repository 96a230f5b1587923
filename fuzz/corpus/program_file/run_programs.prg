# run: --params --until-post CutIsUp --for 5000
  --:               Programs starting, running and pausing each other. Main comes last, so that the
  --:               others have been started, paused at their headers, before it acts on them.
Program:            Worker start Pause, 10
  Post:             4 PressDone;0;0
  Calc:             p worked? = 1
  Pause:            
Program:            Helper start Pause, 10
  Post:             6 PressIsUp;0;0
  Calc:             p helped? = 1
  Pause:            Helper
Program:            Main start Begin, 10
Label:              Begin
  Run:              Worker                                   # started paused at its header: Run leaves it there
  Start:            Helper
  ParamCond:        p helped? = 1                            # waits for Helper
  Post:             1 CutDone;0;0
  Start:            Worker
  ParamCond:        p worked? = 1
  Post:             3 CutIsUp;0;0
  Pause:            
  Double:           helped?=0
  Double:           worked?=0
