# run: --params --until-post CutIsUp --for 5000
  --:               Stack arithmetic, PopNext into a Wait, and a StackCond that pops on every cycle.
Program:            Main start Begin, 10
Label:              Begin
  CalcStack:        s Push 5
  CalcStack:        s Push 3
  CalcStack:        s -
  Calc:             p diff? Pop
  CalcStack:        s Push 0.05
  CalcStack:        s PopNext
  Wait:             pause?=10                                # PopNext made it 0.05 seconds
  Post:             1 CutDone;0;0
  CalcStack:        s Push 5
  CalcStack:        s Push 15
  CalcStack:        s Push 20
  StackCond:        s < 10                                   # waits: pops 20, 15, then 5
  Calc:             p left? Pop
  CalcStack:        s Push 7
  CalcStack:        s Push 0
  CalcStack:        s /
  Calc:             p divided? Pop
  Calc:             p copy? Push
  Calc:             p diff? Pop                              # diff? takes the value of copy? through the stack
  Post:             3 CutIsUp;0;0
  Pause:            
  Double:           diff?=0
  Double:           left?=99
  Double:           divided?=99
  Double:           copy?=42
